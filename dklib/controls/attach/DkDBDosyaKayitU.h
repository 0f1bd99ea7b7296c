#pragma once
// TDkDBDosyaKayitF: the files of one owner record (owner key: owner kind, "_", owner code):
// list, preview, add (files, camera, scanner), replace, open, print, save out, delete, and
// in the report-design mode (owner kind beginning "DIZAYN") the pick of one design ("Seç").
// Only the store's ExecuteKayitForm shows it. The list query Dosya_Ds reads the rows
// without their content; content is read and written through the store's record query,
// repositioned on the current row, whose own statement comes back when the form closes.
//
// Rights: add, edit/replace, delete; each refusal and an empty list tell the user and
// stop. An insert in the grid is refused silently. Pictures preview in the image, PDF
// files in the PDF view ("tmpPDF.PDF" in the opened-files folder), other files not at
// all. Printing hands the file to "lp". The adding runs under the general component's
// wait indication (the form disabled meanwhile), ended also when a file fails.
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "dklib/core/general/DkGenelU.h"

#include <QWidget>
#include <functional>
#include <memory>

class IDkPdfView;
class QPdfDocument;
class QPdfView;
class TButton;
class TDBCheckBox;
class TDBEdit;
class TDKFormHeader;
class TDKRXDBGrid;
class TDataSet;
class TDataSource;
class TDkAdQuery;
class TDkDBNavigator;
class TDkDBResDosya;
class TImage;
class TLabel;
class TPanel;
class TStatusBar;

// The PDF view of the preview: loads a PDF file by name. The view is the Qt module's
// (DkQtModulIntf.h); without the module the control cannot be made (it raises).
class TDkPdfPreview : public QWidget, public TControl, public IDkPdfViewer {
  Q_OBJECT
  VCL_CONTROL_PROPERTIES
public:
  explicit TDkPdfPreview(TComponent *AOwner = nullptr);
  ~TDkPdfPreview() override;
  QString ClassName() const override { return QStringLiteral("TDkPdfPreview"); }
  void LoadFromFile(const QString &AFileName) override;
  QPdfDocument *Document() const;
  QPdfView *View() const;

private:
  IDkPdfView *FPdf;
};

class TDkDBDosyaKayitF : public TForm {
  Q_OBJECT
public:
  explicit TDkDBDosyaKayitF(TComponent *AOwner = nullptr);
  ~TDkDBDosyaKayitF() override;
  QString ClassName() const override { return QStringLiteral("TDkDBDosyaKayitF"); }

  // Settings given before showing (ExecuteKayitForm).
  void Setup(TDkDBResDosya *AStore, const QString &AKayitCaption, const QString &AMasterTip, qint64 AMasterKod,
             bool AEkleme, bool ADuzenleme, bool ASilme, bool AWEBdeGrns, TNotifyEvent ARunShowEvent,
             const QString &AVaryantKodu);

  TDkDBResDosya *Store = nullptr;
  QString KayitMasterTip;
  qint64 KayitMasterKod = 0;
  bool EklemeYetkisi = false, DuzenlemeYetkisi = false, SilmeYetkisi = false;
  bool WEBdeGrns = false;
  QString xVaryantKodu;
  TNotifyEvent RunShowEvent;
  bool FormIlk = true;
  TDkPdfPreview *AcroPDF1 = nullptr;

  // The owner key of the files.
  QString BagKodu() const;
  // Whether the form is in the report-design mode.
  bool DizaynModu() const { return KayitMasterTip.left(6) == QLatin1String("DIZAYN"); }

  TDKFormHeader *DKFormHeader1;
  TPanel *PanelCaption;
  TLabel *LabelCAPTION;
  TPanel *ButtonPanel;
  TButton *BtnAc, *BtnDegistir, *BtnEkle, *BtnYazdir, *BtnFarkliKaydet, *BtnWebCam, *BtnTarayici;
  TPanel *LeftPanel;
  TPanel *RecordPanel;
  TDBEdit *EditDosyaAdi, *EditAciklama, *EditOzelKodu;
  TDBCheckBox *CheckWeb;
  TButton *BtnEsitle;
  TDkDBNavigator *Navigator;
  TDKRXDBGrid *Grid;
  TStatusBar *StatusBar;
  TPanel *VRPanel;
  TButton *BtnVR;
  TPanel *PreviewPanel;
  TImage *PreviewImage;
  TPanel *SecPanel;
  TButton *BtnSec;
  TDkAdQuery *Dosya_Ds;
  TDataSource *Dosya_Src;

  // The actions (the buttons run them).
  void DosyaEkle(int AKaynak); // 0 the button's dialog, 1 the camera, 2 the scanner
  void DosyaDegistir();
  void DosyaAc();
  void DosyaYazdir();
  void FarkliKaydet();
  void WebCam();
  void Tarayici();
  void Esitle();
  void Varyant();
  void Sec();
  // Positions the store's record query on the current row.
  void KayitKonumlan();
  void Onizleme();
  // What the first activation posts: the PDF view, the list.
  void ProgramYukle();
  void KayitSayisi();
  // The open dialogs of the add and replace (several files, one file); tests answer them.
  std::function<QStringList(bool AMulti, const QString &AFilter)> OnChooseFiles;

protected:
  void DoShow() override;
  void Activate() override;
  void DoClose(TCloseAction &Action) override;

private:
  TDkGenelCmp *Genel() const;
  QString _(const QString &AText) const;
  void RequireRows();
  void FirstActivation();
  void Guarded(const std::function<void()> &AAction);
  QStringList ChooseFiles(bool AMulti);
  QString FOpenFilter;
  bool FPreviewing = false;
};
