#pragma once
// TDKAbout: the about box of a program. The main form's "about" command gives it its own
// caption, the core component, the program's name and version, then runs Execute:
//
//   DKAbout1->SetCaption(Caption());
//   DKAbout1->SetDkGenel(DkGenel);
//   DKAbout1->SetProgramName(QStringLiteral("Misafira"));
//   DKAbout1->SetProgramVersion(ProgramSurumu);
//   DKAbout1->Execute();
//
// Execute shows the about form (TAboutF) modally with those texts (the warning panel
// takes UyariMetni when it is not empty, the credits memo the lines of Team), translated
// by the core component, and frees it.
#include "platform/vcl/Component.h"

#include <QObject>
#include <QString>

#include <memory>

class TDkGenelCmp;
class TStringList;

class TDKAbout : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString ProgramName READ ProgramName WRITE SetProgramName)
  Q_PROPERTY(QString ProgramVersion READ ProgramVersion WRITE SetProgramVersion)
  Q_PROPERTY(QString UyariMetni READ UyariMetni WRITE SetUyariMetni)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString About READ About)
public:
  explicit TDKAbout(TComponent *AOwner = nullptr);
  ~TDKAbout() override;
  QString ClassName() const override { return QStringLiteral("TDKAbout"); }

  QString ProgramName() const { return FProgramName; }
  void SetProgramName(const QString &AValue) { FProgramName = AValue; }
  QString ProgramVersion() const { return FProgramVersion; }
  void SetProgramVersion(const QString &AValue) { FProgramVersion = AValue; }
  // The warning text (empty: the panel keeps its own).
  QString UyariMetni() const { return FUyariMetni; }
  void SetUyariMetni(const QString &AValue) { FUyariMetni = AValue; }
  // The about form's caption.
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &AValue) { FCaption = AValue; }
  // The credits lines (owned by the component; SetTeam copies).
  TStringList *Team() const { return FTeam.get(); }
  void SetTeam(const TStringList *AValue);
  // The core component the form is translated with (not owned; nothing translated without).
  TDkGenelCmp *DkGenel() const;
  void SetDkGenel(TDkGenelCmp *AValue);
  QString About() const { return QStringLiteral("s1.04"); }

  // Shows the about form modally and frees it.
  void Execute();

private:
  QString FProgramName;
  QString FProgramVersion;
  QString FUyariMetni;
  QString FCaption;
  std::unique_ptr<TStringList> FTeam;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
