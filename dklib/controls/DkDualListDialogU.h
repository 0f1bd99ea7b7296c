#pragma once
// TDkDualListDialog: a modal dialog for choosing items from a list. List1 holds the items
// on offer, List2 the ones chosen; Execute shows them in the two lists of TDkDualListBoxF
// and, only when the user confirms, takes both lists back (Cancel leaves them as they were).
// The caller sets every caption; DkGenel's translator translates the form when it shows.
//
//   TDkDualListDialog D(Form);
//   D.SetTitle(_("Alanlar")); D.SetLabel1Caption(...); ... D.SetCaption_BtnCnc(_("İptal"));
//   D.SetDkGenel(gDkZenvaraGenel);
//   D.List1().Assign(Available); D.List2().Assign(Chosen);
//   if (D.Execute()) Chosen.Assign(&D.List2());
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QObject>

class TDkGenelCmp;

class TDkDualListDialog : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Label1Caption READ Label1Caption WRITE SetLabel1Caption)
  Q_PROPERTY(QString Label2Caption READ Label2Caption WRITE SetLabel2Caption)
  Q_PROPERTY(QString Caption_BtnOK READ Caption_BtnOK WRITE SetCaption_BtnOK)
  Q_PROPERTY(QString Caption_BtnCnc READ Caption_BtnCnc WRITE SetCaption_BtnCnc)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
  explicit TDkDualListDialog(TComponent *AOwner = nullptr);
  ~TDkDualListDialog() override;
  QString ClassName() const override { return QStringLiteral("TDkDualListDialog"); }

  // The items on offer and the items chosen (assigning copies the lines).
  TStringList &List1() { return FList1; }
  void SetList1(const TStrings *AValue) { FList1.Assign(AValue); }
  TStringList &List2() { return FList2; }
  void SetList2(const TStrings *AValue) { FList2.Assign(AValue); }

  QString Label1Caption() const { return FLabel1Caption; }
  void SetLabel1Caption(const QString &AValue) { FLabel1Caption = AValue; }
  QString Label2Caption() const { return FLabel2Caption; }
  void SetLabel2Caption(const QString &AValue) { FLabel2Caption = AValue; }
  QString Caption_BtnOK() const { return FCaption_BtnOK; }
  void SetCaption_BtnOK(const QString &AValue) { FCaption_BtnOK = AValue; }
  QString Caption_BtnCnc() const { return FCaption_BtnCnc; }
  void SetCaption_BtnCnc(const QString &AValue) { FCaption_BtnCnc = AValue; }
  QString Title() const { return FTitle; }
  void SetTitle(const QString &AValue) { FTitle = AValue; }

  // The general component whose translator translates the form (not owned).
  TDkGenelCmp *DkGenel() const;
  void SetDkGenel(TDkGenelCmp *AValue);

  // Shows the form modally; on OK List1 and List2 become the form's left and right lists.
  // True on OK.
  bool Execute();

private:
  TStringList FList1;
  TStringList FList2;
  QString FLabel1Caption;
  QString FLabel2Caption;
  QString FCaption_BtnOK;
  QString FCaption_BtnCnc;
  QString FTitle;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
