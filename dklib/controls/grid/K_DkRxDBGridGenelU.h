#pragma once
// TK_DkRxDBGridGenelF: the grid settings form, one for the program (made by the first
// TDkRxDBGridPopup, DkRxDBGridPopupU.h), never shown as a window. It holds:
// - PopupGrid, the context menu of every data grid; the items are set up each time it
//   opens (RefreshMenu) and every command acts on the grid the menu was opened for;
// - the column-visibility popup (ColVisibleFormAc) opened by the grid's "::" corner
//   button: one checked line per column, ticking shows or hides the column, dragging a line
//   moves the column, closing saves the layout;
// - the footer calculation list (PanelSummaryType) and the 16-pixel glyphs of the boxes;
// - the memo panel (PanelBLOB, MemoBLOB) and the date-and-time group (GroupDATE) of the grid;
// - the spreadsheet import panel ("Excel' den Aktar") and the chart report editor
//   ("Grafik Rapor Tasarımı") with its memory table GrfRapor_M;
// - GlobalIni: "GlbGridSettings.ini" in the user's Ini folder, section "", keys
//   "EXCELDEN_AKTARIM_TURU" (0 Excel, 1 OpenOffice) and "EXCELDEN_AKTARIM_BASLIK_DURUMU"
//   (the first sheet row holds titles).
//
// The formatted workbook ("Excel'e Formatlı Aktar") goes to "<program folder>TEMP/Temp<n>.xlsx"
// for the first n whose file can be made, written whole, and opens in the spreadsheet.
#include "platform/rtl/Classes.h"
#include "platform/ui/Forms.h"

#include <QHash>

#include <functional>
#include <memory>

class TADMemTable;
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TDBGrid;
class TDBDateEdit;
class TDBMemo;
class TDKRXDBGrid;
class TDataSource;
class TDkDBTimeEdit;
class TDkFooterCalcEdit;
class TDkGenelCmp;
class TDkGridGrfRaporBase;
class TDkPopup;
class TDkRxDBGridPopup;
class TEdit;
class TField;
class TGroupBox;
class TImageList;
class TLabel;
class TListBox;
class TMemIniFile;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioGroup;
class TSpinEdit;
class TTimer;

// Which outputs the user may take; SeciliCikti offers "Seçili Çıktı", Excel "Excel' e Aktar"
// (and the exports that follow it), HTML "HTML' ye Aktar".
class TGridYetki : public TObject {
public:
  bool SeciliCikti = true;
  bool Excel = true;
  bool HTML = true;
};

class TK_DkRxDBGridGenelF : public TForm {
  Q_OBJECT
public:
  explicit TK_DkRxDBGridGenelF(TComponent *AOwner = nullptr, TDkRxDBGridPopup *APopup = nullptr);
  ~TK_DkRxDBGridGenelF() override;
  QString ClassName() const override { return QStringLiteral("TK_DkRxDBGridGenelF"); }

  // The menu of the grids and its items.
  TPopupMenu *PopupGrid;
  TMenuItem *MenuTabloYerlesimi, *MenuYerlesimKaydet, *MenuYerlesimYukle, *MenuOrjYerlesimYukle;
  TMenuItem *MenuAktar, *MenuExcelAktar, *MenuOpenOfficeAktar, *MenuExcelFormatli, *MenuExcelFormatliDetay,
      *MenuHTMLAktar, *MenuXMLAktar, *MenuExceldenAktar;
  TMenuItem *MenuGrafikRaporu, *MenuGrfOnizleme, *MenuGrfYeni, *MenuGrfTasarla, *MenuGrfSil;
  TMenuItem *MenuSeciliCikti, *MenuCokluSecim, *MenuOzellestir, *MenuTabSiralamasi, *MenuAltToplam,
      *MenuTamEkran, *MenuAlanAl;
  // On the short menu (gptExcel) of a multi-select grid: selects every row.
  TMenuItem *MenuTumunuSec = nullptr;

  TDkPopup *DkPopup1;
  // The glyphs of the footer boxes: mttoplami 0, mtortlamasi 1, mtsayisi 2, mtmax 3,
  // mtmin 4, mtnone 5.
  TImageList *ImageList16;

  // The column-visibility popup.
  TPanel *PanelColVisible;
  TCheckListBox *ColVisibleList;
  TTimer *ColScrollTimer;
  // The footer calculation list ("Hiçbiri" … "Minimum").
  TPanel *PanelSummaryType;
  TListBox *SummaryTypeList;
  // The memo panel and the date-and-time group of the grid.
  TPanel *PanelBLOB;
  TDBMemo *MemoBLOB;
  TPanel *PanelDATE;
  TGroupBox *GroupDATE;
  TDBDateEdit *DateDATE;
  TDkDBTimeEdit *TimeDATE;
  // The import panel.
  TPanel *PanelExcel;
  TListBox *ExcelAlanList;
  TEdit *EdtExcelDosya;
  TSpinEdit *EdtSayfaNo;
  TRadioGroup *RgExcelTuru;
  TCheckBox *ChkBaslik;
  TButton *BtnExcelTamam, *BtnExcelVazgec;
  // The chart report editor.
  TPanel *PanelGrfRapor;
  TPanel *PanelGrfHeader;
  TLabel *LblRaporAdi, *LblYatayAlan, *LblAnaliz;
  TEdit *EdtRaporAdi;
  TComboBox *CmbYatayAlan, *CmbAnaliz;
  TADMemTable *GrfRapor_M;
  TDataSource *DsGrfRapor_M;
  TDBGrid *GridGrfRapor;
  TButton *BtnGrfKayitEkle, *BtnGrfKayitSil, *BtnGrfTamam, *BtnGrfVazgec;
  TListBox *GrfAlanList;

  std::unique_ptr<TGridYetki> GridYetki;
  std::unique_ptr<TMemIniFile> GlobalIni;
  TDKRXDBGrid *GccAsRxDbGrid() const;
  TDkGridGrfRaporBase *GccAsGridGrfRapor() const { return FGrfRapor; }
  TDkFooterCalcEdit *DkFooterCalcEdit() const;
  int MovingIndex = -1;
  // The list columns of the last column-visibility popup.
  int ColVisibleColumns = 1;

  // The menu's grid (nullptr when the menu was opened for something else), the owning
  // popup component and the general component (the owner's, else the program's first).
  TDKRXDBGrid *GetDkRxDbGrid() const;
  TDkRxDBGridPopup *DkRxDBGridPopup() const;
  TDkGenelCmp *DkGenel() const;

  // Sets the items up for the menu's grid (what opening the menu does).
  void RefreshMenu();
  // Opens the column-visibility popup under (or above) the grid's title row.
  void ColVisibleFormAc(TDKRXDBGrid *Grid, int ColWidths, int RowHeights);
  // Pops the calculation list up under a footer box.
  void SummaryTypeAc(TDKRXDBGrid *Grid, TDkFooterCalcEdit *AEdit);
  // The memo panel for the grid's selected field (the grid's double click).
  void BlobPanelAc(TDKRXDBGrid *Grid);
  // The date-and-time group for the grid's selected field.
  void DatePanelAc(TDKRXDBGrid *Grid);
  // The size file of the memo panel of a grid's field.
  static QString BlobSizeFileName(TDkGenelCmp *AGenel, TDKRXDBGrid *Grid, const QString &AFieldName);

  // The commands.
  void YerlesimKaydet(TDKRXDBGrid *Grid);
  void ExcelFormatliAktar(TDKRXDBGrid *Grid, bool ADetayli);
  void ExceldenAktar(TDKRXDBGrid *Grid);
  // The import panel's OK (the panel stays open after an error; true when done).
  bool ExcelAktarimTamam();
  void GrafikRaporOnizleme();
  void GrafikRaporYeni();
  void GrafikRaporTasarla();
  void GrafikRaporSil();
  // The chart editor's OK (true when saved).
  bool GrfRaporTamam();
  void AlanAl(TDKRXDBGrid *Grid);
  // The chart report file of a grid: "<Ini folder>Graphics/<form name>_<grid name>.ini".
  QString GrfIniFileName(TDKRXDBGrid *Grid) const;
  // Loads the report into the editor, and the fields of its combos.
  void GrfEditorYukle(TDKRXDBGrid *Grid, TDkGridGrfRaporBase *ARapor);
  // The importable columns: not read-only, their field neither calculated nor read-only.
  static QList<class TColumn *> ImportColumns(TDKRXDBGrid *Grid);
  // The name of a field for the chart reports (its origin's field part when that names a
  // field of the dataset, else the field name), and the text the editor shows for it.
  static QString GrfFieldId(TField *AField);
  QString GrfFieldText(TDKRXDBGrid *Grid, const QString &AId) const;

  // The editor's and the import's modal windows run through these (tests replace them).
  std::function<int(TPanel *Panel, const QString &Title)> ShowPanel;

private:
  void BuildMenu();
  void BuildPanels();
  void BuildGrfEditor();
  void BuildImageList();
  void GlobalIniAc();
  void Info(const QString &AText, QWidget *AControl = nullptr);
  QString Tr(const QString &AText) const;
  QString TempBaseName() const;
  void ColVisibleClickCheck();
  void ColVisibleMove(int AFrom, int ATo);
  void ColVisibleCallbacks();
  void ColVisibleClose();
  void ColScrollTick();
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
  // Picks a saved report in a sorted list ("" when none or cancelled).
  QString GrfRaporSec(TDkGridGrfRaporBase *ARapor);
  std::unique_ptr<TDkGridGrfRaporBase> NewGrfRapor(TDKRXDBGrid *Grid);
  // A saved report of the menu's grid picked by the user, for one command.
  void WithSavedGrfRapor(const std::function<void(TDKRXDBGrid *, TDkGridGrfRaporBase *, const QString &)> &ARun);
  void GrfRaporDuzenle(TDKRXDBGrid *Grid, TDkGridGrfRaporBase *ARapor);
  void GrfAlanListAc();
  void GrfAlanSec();
  bool GrfIsDateField(const QString &AId) const;
  void GrfYatayAlanChange();

  // The items' own captions, translated at every opening.
  QHash<TMenuItem *, QString> FCaptions;
  TComponentRef<TDkRxDBGridPopup> FPopup{this};
  TComponentRef<TDKRXDBGrid> FColGrid{this};
  TComponentRef<TDKRXDBGrid> FWorkGrid{this};
  TComponentRef<TDkFooterCalcEdit> FFooterEdit{this};
  TDkGridGrfRaporBase *FGrfRapor = nullptr;
  QString FGrfOldName;
  bool FDragging = false;
  QPoint FDragPoint, FDragStart;
};
