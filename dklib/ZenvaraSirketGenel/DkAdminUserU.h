#pragma once
// The hidden administrator settings store: named settings bound to program variables,
// kept in a small INI file (section "DkAdminUser", one key per setting) that the
// general component places in the user's settings folder ("AdminUser.dkf").
#include "dklib/core/general/DkAdminUserBase.h"

#include <QString>
#include <memory>
#include <vector>

class TMemIniFile;

// One registered setting and the variable it is bound to.
class TDkAdminUserItem : public TObject {
public:
  TDkAdminUserItem(const QString &AName, const QString &AAciklama, void *AVar,
                   DkAdminUser::TDkAdminUserVarType AVarType, bool AIniSave);
  QString ClassName() const override { return QStringLiteral("TDkAdminUserItem"); }

  const QString &Name() const { return FName; }
  const QString &Aciklama() const { return FAciklama; }
  DkAdminUser::TDkAdminUserVarType VarType() const { return FVarType; }
  bool IniSave() const { return FIniSave; }

  // The bound variable's value as text ("1"/"0" for a Boolean).
  QString Value() const;
  // Puts a text into the bound variable (a text that is no number leaves a number as it is).
  void SetValue(const QString &AValue);

private:
  QString FName;
  QString FAciklama;
  void *FVar;
  DkAdminUser::TDkAdminUserVarType FVarType;
  bool FIniSave;
};

class TDkAdminUser : public TDkAdminUserBase {
public:
  explicit TDkAdminUser(TComponent *AOwner = nullptr);
  ~TDkAdminUser() override;
  QString ClassName() const override { return QStringLiteral("TDkAdminUser"); }

  QString FileName() const override { return FFileName; }
  // A name other than the current one is stored and the store loaded from it: the
  // registered settings take the values the file holds.
  void SetFileName(const QString &Value) override;

  TDkAdminUserItem *Add(const QString &AName, const QString &AAciklama, void *AVar,
                        DkAdminUser::TDkAdminUserVarType AVarType, bool AIniSave) override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TDkAdminUserItem *Items(int AIndex) const { return FItems.at(AIndex).get(); }
  // The setting of that name (case-blind), or nullptr.
  TDkAdminUserItem *Find(const QString &AName) const;

  // Writes the settings kept in the file (IniSave) to the store's file.
  void Save();

  static const QString Section;

private:
  void Load();
  QString FFileName;
  std::unique_ptr<TMemIniFile> FIni;
  std::vector<std::unique_ptr<TDkAdminUserItem>> FItems;
};
