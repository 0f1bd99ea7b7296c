#pragma once
// TZenvaraSirketGenel: the company login component of the company road, as the programs
// see it: the control-panel sign-in, the company, working-year and branch choice and the
// company register. Of these only the control-panel server is an outside program of the
// maker; the component's control-panel side is TZenvaraSirketGenelBase
// (ZenvaraSirketGenelBaseU.h).
#include <QObject>
#include <QString>

#include <functional>

class TDkAdConnection;
class TDkGenelCmp;
class TFileSearch;

class TZenvaraSirketGenel {
public:
  virtual ~TZenvaraSirketGenel() = default;

  // Core component, host program code, the right names of the database operations and of
  // the record editor, version control on or off, translator, setup file name, the
  // program's own right, program name, branch choice on or off, the host's folder name.
  virtual void SetComponent(TDkGenelCmp *AAsGenel, const QString &AProgramKodu, const QString &AYetkiAdi_VT_Islem,
                            bool ARequiredVersionCont, TFileSearch *AFileSearch, const QString &AYetkiAdi_KaydDegs,
                            const QString &ASetupFileName, const QString &AKPYetkiAdi, const QString &AProgramAdi,
                            bool ASubeSecimiYap, const QString &AExeDirName) = 0;
  // Shows the company login form modally; true when the user signed in (OnLoginComplete
  // has then run).
  virtual bool ExecutePasswordForm(int AMode) = 0;
  // Shows the company, working-year and branch choice; true on OK.
  virtual bool ExecuteSirketSecForm() = 0;
  // The database name (or path) of the module letter AModule for the active company and
  // working year, made by the alias pattern.
  virtual bool GetDatabaseAlias(const QString &AAliasPattern, const QString &AModule, QString &ADatabaseName) = 0;
  // Whether the signed-in user holds the right (administrators hold every right).
  virtual bool YetkiVar(const QString &AYetkiAdi) const = 0;

  // The company register's connection.
  virtual TDkAdConnection *Sirket_DB() const = 0;
  // Short name and code of the active company, the active branch code ("" when none),
  // the active working year.
  virtual QString SirketKisaAdi() const = 0;
  virtual QString SirketKodu() const = 0;
  virtual QString AktifSubeKodu() const = 0;
  virtual void SetAktifSubeKodu(const QString &AValue) = 0;
  virtual QString AktifCalismaYili() const = 0;

  // After a successful company login.
  std::function<void()> OnLoginComplete;
};
