#pragma once
// TK_PGFFiltreOzelKriterF: the custom criteria form ("Filtre Kriter Ekle") of the
// project-form service. In add mode it offers the fields of a list's query that have an
// origin and no filter box yet (or, with a sort combo, those the combo lists, under its
// texts); "Ekle" adds a filter box for the chosen one to the list form's scroll box of
// custom criteria. In remove mode it offers the boxes of the scroll box; "Sil" frees the
// chosen one. Typing in the list searches it.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

#include <QStringList>

class TAction;
class TActionList;
class TADMemTable;
class TButton;
class TCheckListBox;
class TDataSet;
class TDataSource;
class TDBGrid;
class TDKFormHeader;
class TDkLangComboBox;
class TDkProjeGenelForm;
class TEdit;
class TGroupBox;
class TScrollBox;

class TK_PGFFiltreOzelKriterF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGFFiltreOzelKriterF(TComponent *AOwner = nullptr);
  ~TK_PGFFiltreOzelKriterF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGFFiltreOzelKriterF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TGroupBox *GroupBox1 = nullptr;
  TEdit *EditLOCATE = nullptr;
  TDBGrid *DKRXDBGrid1 = nullptr;
  TButton *DkWinButton1 = nullptr;
  TButton *DkWinButton2 = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr;
  TADMemTable *Liste_T = nullptr;
  TDataSource *DataSource1 = nullptr;

  QStringList TableDizi;
  QStringList FiltreGrupDizi;
  TDkProjeGenelForm *DkPGF = nullptr;
  TScrollBox *ScrollBax = nullptr;
  TDataSet *DsS = nullptr;
  TDkLangComboBox *ComboSr = nullptr;
  TKeyPressEvent KeyPres;
  // 1 add, 2 remove.
  short ListeDrm = 0;
  TCheckListBox *CheckListBox = nullptr;

  void AlanEkle(TDataSet *Ds, TScrollBox *ScrBox, TDkLangComboBox *ComboSira, TKeyPressEvent AKeyPres,
                const QStringList &ATableDizi, const QStringList &AFiltreGrupDizi, const QStringList &AHaric);
  void AlanEkleGrup(TDataSet *Ds, TCheckListBox *CListBox, TDkLangComboBox *ComboSira);
  void AlanSil(TScrollBox *ScrBox);
  // Every row's display name from the translation of "<table>.<field name>".
  void TranslateFields(const QString &aTableName);
  // The display names offered, in their order (the search applied).
  QStringList Alanlar() const;

protected:
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  void Ekle();
  void ListeHazirla();
  void Satir(const QString &AName, const QString &AOrigin, const QString &AGoruntu);
  QString Tr(const QString &AText) const;
};
