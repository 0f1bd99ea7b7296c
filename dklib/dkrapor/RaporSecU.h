#pragma once
// TRaporSecF: the report chooser and slot editor. In settings mode (TDkRapor::Ayarla) the
// user attaches reports to a print button, picks the default, sets printer and copies and,
// for label-printer templates, the label data, and "Kaydet" rewrites the slot file. In
// choice mode (TDkRapor::RaporSec) "Tamam" or a double click chooses a report
// (FReportSelected). The top row is always the slot's built-in default report.
#include "dklib/dkrapor/files/DkRaporSlotU.h"
#include "platform/ui/Forms.h"

class QTreeWidget;
class QToolButton;
class TButton;
class TCheckBox;
class TComboBox;
class TDkRapor;
class TEdit;
class TLabel;
class TPanel;

class TRaporSecF : public TForm {
  Q_OBJECT
public:
  explicit TRaporSecF(TComponent *AOwner = nullptr);
  ~TRaporSecF() override;
  QString ClassName() const override { return QStringLiteral("TRaporSecF"); }

  TDkRapor *FDkRaporComponent = nullptr;
  QString FFileName;
  QString FVarsayilan;
  QString FReportSelected;

  // Reads the slot file into the list and sets the mode (ATasarim false: no designing,
  // no new reports, no reports from the database).
  void Prepare(const QString &AFileName, const QString &AVarsayilan, bool AChoice, bool ATasarim);

  // The rows as shown, and the default row.
  const QList<TDkRaporSlotRow> &Rows() const { return FRows; }
  int DefaultRow() const { return FDefaultRow; }
  int SelectedRow() const;

  // The controls (named as on the form).
  QTreeWidget *ListView1 = nullptr;
  TPanel *PnlButtons = nullptr;
  TPanel *PnlBottom = nullptr;
  TButton *BtnEkle = nullptr, *BtnDuzenle = nullptr, *BtnSil = nullptr, *BtnVarsayilan = nullptr,
          *BtnTasarla = nullptr, *BtnKaydet = nullptr, *BtnKapat = nullptr, *BtnTamam = nullptr;
  QToolButton *BtnYeni = nullptr;
  TCheckBox *ChkGoster = nullptr;
  // The edit panel, shown in a window of its own.
  TPanel *PnlEdit = nullptr;
  TEdit *EdtAciklama = nullptr, *EdtDosya = nullptr, *EdtEtiketTablo = nullptr, *EdtEtiketAdet = nullptr,
        *EdtEtiketGrup = nullptr;
  TButton *BtnDosyaSec = nullptr, *BtnVeritabani = nullptr, *BtnEditTamam = nullptr, *BtnEditKapat = nullptr;
  TComboBox *CmbYazici = nullptr, *CmbKopya = nullptr;
  TPanel *PnlEtiket = nullptr;
  // The window the edit panel is in while it is open.
  TForm *EditForm() const { return FEditForm; }

  void Ekle();
  void Duzenle();
  void Sil();
  void VarsayilanYap();
  void Tasarla();
  // "Yeni": AKind 0 designed report, 1 Word template, 2 Writer template.
  void Yeni(int AKind);
  void Kaydet();
  void Sec();
  // The label panel follows the file edit: only for an existing ".prn".
  void UpdateEtiketPanel();

protected:
  // Escape closes the form in both modes.
  void keyPressEvent(QKeyEvent *AEvent) override;

private:
  void Fill();
  bool RunEditPanel(const QString &ATitle, bool ATopRow);
  QString Tr(const QString &AText) const;

  QList<TDkRaporSlotRow> FRows;
  int FDefaultRow = 0;
  bool FChoice = false;
  TForm *FEditForm = nullptr;
};
