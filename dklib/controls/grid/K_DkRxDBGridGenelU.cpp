/*
 * Runs the popup menu and the helper panels that several grids share: column list, footer
 * calculation list, memo and date windows, spreadsheet import and export, and the chart report
 * editor. A menu click finds its grid through the menu's popup component, while the panels work on
 * FColGrid or FWorkGrid, which must be set before a panel is shown. Panels are built once, hidden,
 * and then lent to DkPopup1 or to a window of the general component. The OK buttons of the import
 * and chart panels do the work themselves and close the window only on success. The general
 * component and the report factories may be absent, so callers test for them.
 */
#include "dklib/controls/grid/K_DkRxDBGridGenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/grid/DkGridOutputU.h"
#include "dklib/controls/grid/DkGridReportIntf.h"
#include "dklib/controls/grid/DkListScroll.h"
#include "dklib/controls/grid/DkRxDBGridPopupU.h"
#include "dklib/controls/grid/DkSummaryFooterU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Timer.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <cmath>
#include <map>

using namespace DKRXDBGrid;

namespace {

const QString LineBreak = QStringLiteral("\n");

// The period choices of a chart report and their values (-1 to 7).
const char *const AnalizTipleri[] = {"Yok",    "Günlük", "Haftalık", "Aylık",        "3 Aylık",
                                     "6 Aylık", "Yıllık", "Saatlik",  "Haftanın Günü"};

// Decides which fields GrfEditorYukle offers as chart data. A null field gives false: the casts
// yield null and the type test is guarded.
bool IsNumericField(const TField *AField) {
  return dynamic_cast<const TFloatField *>(AField) || dynamic_cast<const TIntegerField *>(AField) ||
         (AField && (AField->DataType() == ftCurrency || AField->DataType() == ftBCD || AField->DataType() == ftFMTBcd));
}

// GrfIsDateField uses this to decide whether a period can be chosen for the horizontal field. A
// null field gives false.
bool IsDateField(const TField *AField) {
  return AField && (AField->DataType() == ftDate || AField->DataType() == ftDateTime ||
                    AField->DataType() == ftTimeStamp);
}

// A labelled control placed on a parent.
template <class T> T *Place(QWidget *AParent, TComponent *AOwner, int AX, int AY, int AW, int AH) {
  // Owner and parent are separate arguments because most controls here belong to the form as
  // components while sitting on one of its panels.
  auto *C = new T(AOwner);
  C->SetParent(AParent);
  C->SetBounds(AX, AY, AW, AH);
  return C;
}

// A hidden panel of the form, shown only in a popup or a panel window.
TPanel *HiddenPanel(TForm *AForm, const char *AName, int AWidth, int AHeight) {
  auto *P = Place<TPanel>(AForm, AForm, 0, 0, AWidth, AHeight);
  P->SetName(QString::fromLatin1(AName));
  P->SetVisible(false);
  return P;
}

// A control filling its parent.
template <class T> T *Filling(QWidget *AParent, TComponent *AOwner, const char *AName) {
  auto *C = new T(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetAlign(alClient);
  return C;
}

TButton *PlaceButton(QWidget *AParent, TComponent *AOwner, const QString &ACaption, int AX, int AY) {
  auto *B = Place<TButton>(AParent, AOwner, AX, AY, 90, 25);
  B->SetCaption(ACaption);
  return B;
}

// The form that holds a control shown in a panel window: closes it with a result.
void CloseWindowOf(TControl *AControl, int AResult) {
  // The form is looked up at the moment of the call, so the window that holds the control just
  // then is the one closed. A control without a form is left alone.
  if (TForm *F = AControl->ParentForm())
    F->SetModalResult(AResult);
}

// The glyph of a footer calculation, drawn in 16 × 16 pixels.
QPixmap CalcGlyph(const QString &AText) {
  QPixmap P(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the early return. An empty text
  // thus gives a fully transparent picture that still takes its place in the image list.
  P.fill(Qt::transparent);
  if (AText.isEmpty())
    return P;
  QPainter G(&P);
  G.setRenderHint(QPainter::Antialiasing);
  QFont F(QStringLiteral("Tahoma"));
  // The average sign is an x followed by a combining bar, two characters, and gets 8 pixels; the
  // single-character signs get 12.
  F.setPixelSize(AText.size() > 1 ? 8 : 12);
  F.setBold(true);
  G.setFont(F);
  G.setPen(QColor(0x20, 0x40, 0x80));
  G.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, AText);
  return P;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Creation.

TK_DkRxDBGridGenelF::TK_DkRxDBGridGenelF(TComponent *AOwner, TDkRxDBGridPopup *APopup)
    : TForm(AOwner), GridYetki(std::make_unique<TGridYetki>()) {
  SetName(QStringLiteral("K_DkRxDBGridGenelF"));
  FPopup = APopup;
  DkPopup1 = new TDkPopup(this);
  // The same popup also shows the footer calculation list and the chart editor's field list, so
  // the closing control is checked first. Without the check, closing those would save the layout
  // of the last grid in FColGrid.
  DkPopup1->OnPopupClose = [this](TObject *, TCloseAction &) {
    if (DkPopup1->PopupControl() == PanelColVisible)
      ColVisibleClose();
  };
  // Kept in a function member so that the way a panel is shown can be replaced. With no general
  // component the answer is mrNone, which GrfRaporSec takes as not confirmed.
  ShowPanel = [this](TPanel *APanel, const QString &ATitle) {
    TDkGenelCmp *G = DkGenel();
    return G ? G->PanelFormGoster(APanel, ATitle, true, true, false) : int(mrNone);
  };
  BuildImageList();
  BuildMenu();
  BuildPanels();
  BuildGrfEditor();
}

// The handler is removed before the popup is closed. Otherwise closing it here would run
// ColVisibleClose, which repaints a grid and saves its layout, in the middle of destruction.
TK_DkRxDBGridGenelF::~TK_DkRxDBGridGenelF() {
  DkPopup1->OnPopupClose = nullptr;
  DkPopup1->ClosePopup();
}

// The order of the pictures differs from SummaryTypeList, where the entry for no calculation comes
// first, so an index of that list is not a picture index here.
void TK_DkRxDBGridGenelF::BuildImageList() {
  ImageList16 = new TImageList(this);
  ImageList16->SetSize(16, 16);
  // Sum, average, count, maximum, minimum, none.
  for (const char *T : {"Σ", "x̄", "#", "▲", "▼", ""})
    ImageList16->Add(CalcGlyph(QString::fromUtf8(T)));
}

// Builds the menu through the local function Item, which creates an entry, remembers its caption
// and ties its action to the grid the menu was opened on. Visibility is mostly settled later, in
// RefreshMenu, each time the menu pops up.
void TK_DkRxDBGridGenelF::BuildMenu() {
  PopupGrid = new TPopupMenu(this);
  PopupGrid->SetName(QStringLiteral("PopupGrid"));
  PopupGrid->OnPopup = [this](TObject *) { RefreshMenu(); };
  auto Item = [this](TMenuItem *AParent, const char *AName, const char *ACaption, std::function<void(TDKRXDBGrid *)> ARun) {
    auto *M = new TMenuItem(this);
    M->SetName(QString::fromLatin1(AName));
    M->SetCaption(QString::fromUtf8(ACaption));
    // The untranslated caption is kept as the key for RefreshMenu. Reading it back from the item
    // later would hand already translated text to the translator.
    FCaptions.insert(M, M->Caption());
    // An entry without an action gets no click handler and serves as the head of a submenu.
    if (ARun)
      M->OnClick = [this, ARun](TObject *) {
        // The grid is fetched at click time rather than captured, so one menu can serve several
        // grids. Without a grid the click does nothing.
        if (TDKRXDBGrid *G = GetDkRxDbGrid())
          ARun(G);
      };
    AParent->Add(M);
    return M;
  };
  TMenuItem *Root = PopupGrid->Items();
  MenuTabloYerlesimi = Item(Root, "MenuTabloYerlesimi", "Tablo Yerleşimi", {});
  MenuYerlesimKaydet = Item(MenuTabloYerlesimi, "MenuYerlesimKaydet", "Tablo Yerleşimini Kaydet",
                            [this](TDKRXDBGrid *G) { YerlesimKaydet(G); });
  // Loading changes the grid's layout behind the program's back, so OnCustomize is called
  // afterwards, as it is for changes made in the column list.
  MenuYerlesimYukle = Item(MenuTabloYerlesimi, "MenuYerlesimYukle", "Kayıtlı Tablo Yerleşimini Yükle", [](TDKRXDBGrid *G) {
    G->Load(G->GetIniFileNameUser());
    if (G->OnCustomize)
      G->OnCustomize(G);
  });
  MenuOrjYerlesimYukle = Item(MenuTabloYerlesimi, "MenuOrjYerlesimYukle", "Orjinal Tablo Yerleşimini Yükle", [](TDKRXDBGrid *G) {
    G->Load(G->GetIniFileNameOrj());
    if (G->OnCustomize)
      G->OnCustomize(G);
  });
  MenuAktar = Item(Root, "MenuAktar", "Aktar", {});
  // Shared by the two plain spreadsheet entries, which differ only in the mode they pass, 1 or 3.
  // OnExceleAktar runs before the export, and whatever Sifre holds after it goes on to ExcelAktar.
  auto PlainExport = [this](TDKRXDBGrid *G, int AMode) {
    QString Sifre;
    TDkRxDBGridPopup *P = DkRxDBGridPopup();
    if (P && P->OnExceleAktar)
      P->OnExceleAktar(P, G, Sifre);
    G->ExcelAktar(TempBaseName(), 0, AMode, Sifre);
  };
  MenuExcelAktar = Item(MenuAktar, "MenuExcelAktar", "Excel' e Aktar", [PlainExport](TDKRXDBGrid *G) { PlainExport(G, 1); });
  MenuOpenOfficeAktar =
      Item(MenuAktar, "MenuOpenOfficeAktar", "Open Office Aktar", [PlainExport](TDKRXDBGrid *G) { PlainExport(G, 3); });
  MenuExcelFormatli = Item(MenuAktar, "MenuExcelFormatli", "Excel'e Formatlı Aktar",
                           [this](TDKRXDBGrid *G) { ExcelFormatliAktar(G, false); });
  MenuExcelFormatliDetay = Item(MenuAktar, "MenuExcelFormatliDetay", "Excel'e Formatlı Aktar (Detaylı)",
                                [this](TDKRXDBGrid *G) { ExcelFormatliAktar(G, true); });
  MenuHTMLAktar = Item(MenuAktar, "MenuHTMLAktar", "HTML' ye Aktar", [this](TDKRXDBGrid *G) { G->HTMLAktar(TempBaseName()); });
  MenuXMLAktar = Item(MenuAktar, "MenuXMLAktar", "XML'e Aktar", [this](TDKRXDBGrid *G) { G->ExportToXML(TempBaseName()); });
  MenuExceldenAktar = Item(MenuAktar, "MenuExceldenAktar", "Excel' den Aktar", [this](TDKRXDBGrid *G) { ExceldenAktar(G); });
  MenuGrafikRaporu = Item(Root, "MenuGrafikRaporu", "Grafik Raporu", {});
  MenuGrfOnizleme = Item(MenuGrafikRaporu, "MenuGrfOnizleme", "Grafik Raporu Önizleme",
                         [this](TDKRXDBGrid *) { GrafikRaporOnizleme(); });
  MenuGrfYeni = Item(MenuGrafikRaporu, "MenuGrfYeni", "Yeni Grafik Raporu Ekle", [this](TDKRXDBGrid *) { GrafikRaporYeni(); });
  MenuGrfTasarla = Item(MenuGrafikRaporu, "MenuGrfTasarla", "Kayıtlı Grafik Raporu Tasarla",
                        [this](TDKRXDBGrid *) { GrafikRaporTasarla(); });
  MenuGrfSil = Item(MenuGrafikRaporu, "MenuGrfSil", "Grafik Raporu Sil", [this](TDKRXDBGrid *) { GrafikRaporSil(); });
  MenuSeciliCikti = Item(Root, "MenuSeciliCikti", "Seçili Çıktı", [](TDKRXDBGrid *G) { G->SeciliCikti(); });
  MenuCokluSecim = Item(Root, "MenuCokluSecim", "Çoklu Seçim", [](TDKRXDBGrid *G) { G->SetMultiSelect(!G->MultiSelect()); });
  // The grid is given this form's general component before Customize runs, if the two differ. When
  // this form has none, the grid keeps its own link.
  MenuOzellestir = Item(Root, "MenuOzellestir", "Özelleştir", [this](TDKRXDBGrid *G) {
    if (DkGenel() && G->DkGenel1() != DkGenel())
      G->SetDkGenel1(DkGenel());
    G->Customize();
  });
  MenuTabSiralamasi = Item(Root, "MenuTabSiralamasi", "Tab Sıralaması Özelleştir", [](TDKRXDBGrid *G) { G->ExecuteTabOrderDialog(); });
  MenuAltToplam = Item(Root, "MenuAltToplam", "Alt Toplamı Göster",
                       [](TDKRXDBGrid *G) { G->SetDk_SummaryFooter(!G->Dk_SummaryFooter()); });
  // Hidden from the start. RefreshMenu updates its caption but not its visibility, so it takes an
  // OnShowPopup handler, which receives the menu, to bring it up.
  MenuAltToplam->SetVisible(false);
  MenuTamEkran = Item(Root, "MenuTamEkran", "Tam Ekran", [this](TDKRXDBGrid *G) {
    if (DkGenel())
      DkGenel()->GridTamEkran(G);
  });
  MenuAlanAl = Item(Root, "MenuAlanAl", "****** Alan Al ******", [this](TDKRXDBGrid *G) { AlanAl(G); });
  // Also hidden, and RefreshMenu leaves it so; the entry leads to AlanAl, which writes a field
  // list to a text file.
  MenuAlanAl->SetVisible(false);
  // The action repeats the conditions RefreshMenu uses for showing the entry, so running it by
  // another route on a full-menu grid or without multiple selection has no effect.
  MenuTumunuSec = Item(Root, "MenuTumunuSec", "Tümünü Seç    (Ctrl+A)", [](TDKRXDBGrid *G) {
    if (G->Dk_PopupMenuType() != gptFullMenu && G->MultiSelect())
      G->selectAll();
  });
}

// Creates the panels once, with the form as owner. The methods that open them fill in the data and
// the target grid each time, so nothing set here may depend on a particular grid.
void TK_DkRxDBGridGenelF::BuildPanels() {
  // The column-visibility popup.
  PanelColVisible = HiddenPanel(this, "PanelColVisible", 0, 0);
  // The panel starts at size 0 by 0 because ColVisibleFormAc computes its bounds at each opening.
  PanelColVisible->SetBevelOuter(bvNone);
  ColVisibleList = Filling<TCheckListBox>(PanelColVisible, this, "ColVisibleList");
  // ColVisibleFormAc counts 14 pixels per line when it works out the panel's height and the cell
  // size. This value, the zero spacing below and that calculation have to change together.
  ColVisibleList->SetItemHeight(14);
  // Filling from top to bottom means that, once wrapping is switched on in ColVisibleFormAc, one
  // list column is filled before the next begins.
  ColVisibleList->setFlow(QListView::TopToBottom);
  ColVisibleList->setResizeMode(QListView::Adjust);
  // The panel is sized to its lines: no frame, no scroll bars.
  ColVisibleList->setFrameShape(QFrame::NoFrame);
  ColVisibleList->setSpacing(0);
  ColVisibleList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ColVisibleList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ColVisibleList->OnClickCheck = [this](TObject *) { ColVisibleClickCheck(); };
  // The mouse events of a Qt item view arrive at its viewport, so the filter sits there; on the
  // list itself it would miss the presses and moves that make up a drag.
  ColVisibleList->viewport()->installEventFilter(this);
  ColScrollTimer = new TTimer(this);
  // Off until a drag begins. eventFilter starts it, and while it runs ColScrollTick scrolls the
  // list towards the pointer, even when the mouse is held still.
  ColScrollTimer->SetEnabled(false);
  ColScrollTimer->SetInterval(50);
  ColScrollTimer->SetOnTimer([this](TObject *) { ColScrollTick(); });

  // The footer calculation list.
  PanelSummaryType = HiddenPanel(this, "PanelSummaryType", 110, 96);
  SummaryTypeList = Filling<TListBox>(PanelSummaryType, this, "SummaryTypeList");
  // The line number is cast to TMathType on a click and back in SummaryTypeAc, so the texts must
  // stay in the order of that enumeration.
  for (const char *T : {"Hiçbiri", "Toplamı", "Ortalaması", "Kayıt Sayısı", "Maksimum", "Minimum"})
    SummaryTypeList->Items().Add(QString::fromUtf8(T));
  SummaryTypeList->OnClick = [this](TObject *) {
    // Both the edit and the grid are left here by SummaryTypeAc before the popup opens.
    TDkFooterCalcEdit *E = FFooterEdit;
    const int I = SummaryTypeList->ItemIndex();
    if (!E || I < 0)
      return;
    E->SetMathType(TMathType(I));
    DkPopup1->ClosePopup();
    // The footer is recalculated last, when the edit already holds its new calculation. A grid
    // without a footer is skipped.
    if (TDKRXDBGrid *G = FWorkGrid; G && G->SummaryFooter())
      G->SummaryFooter()->Calc();
  };

  // The memo panel: Esc closes its window.
  PanelBLOB = HiddenPanel(this, "PanelBLOB", 500, 300);
  MemoBLOB = Filling<TDBMemo>(PanelBLOB, this, "MemoBLOB");
  MemoBLOB->installEventFilter(this);

  // The date-and-time group: keys go to the general component's key check.
  PanelDATE = HiddenPanel(this, "PanelDATE", 240, 64);
  GroupDATE = Place<TGroupBox>(PanelDATE, this, 4, 2, 232, 58);
  GroupDATE->SetName(QStringLiteral("GroupDATE"));
  DateDATE = Place<TDBDateEdit>(GroupDATE, this, 10, 22, 120, 22);
  DateDATE->SetName(QStringLiteral("DateDATE"));
  TimeDATE = Place<TDkDBTimeEdit>(GroupDATE, this, 140, 22, 80, 22);
  TimeDATE->SetName(QStringLiteral("TimeDATE"));
  DateDATE->installEventFilter(this);
  TimeDATE->installEventFilter(this);

  // The import panel.
  PanelExcel = HiddenPanel(this, "PanelExcel", 420, 330);
  auto *LblListe = Place<TLabel>(PanelExcel, this, 8, 6, 250, 16);
  LblListe->SetCaption(QStringLiteral("Aktarım Listesi ve Sırası"));
  ExcelAlanList = Place<TListBox>(PanelExcel, this, 8, 24, 200, 260);
  ExcelAlanList->SetName(QStringLiteral("ExcelAlanList"));
  auto *LblDosya = Place<TLabel>(PanelExcel, this, 216, 6, 190, 16);
  LblDosya->SetCaption(QStringLiteral("Excel Dosyası"));
  EdtExcelDosya = Place<TEdit>(PanelExcel, this, 216, 24, 166, 22);
  EdtExcelDosya->SetName(QStringLiteral("EdtExcelDosya"));
  auto *BtnDosya = PlaceButton(PanelExcel, this, QStringLiteral("..."), 384, 23);
  BtnDosya->SetWidth(26);
  BtnDosya->OnClick = [this](TObject *) {
    const QString F =
        OpenFileName(PanelExcel, QString(), EdtExcelDosya->Text(), QStringLiteral("Excel (*.xls *.xlsx *.ods);;*"));
    // A cancelled dialog returns an empty name, and the name already in the edit is kept.
    if (!F.isEmpty())
      EdtExcelDosya->SetText(F);
  };
  auto *LblSayfa = Place<TLabel>(PanelExcel, this, 216, 54, 100, 16);
  LblSayfa->SetCaption(QStringLiteral("Sayfa No"));
  EdtSayfaNo = Place<TSpinEdit>(PanelExcel, this, 316, 52, 66, 22);
  EdtSayfaNo->SetName(QStringLiteral("EdtSayfaNo"));
  // Sheets are numbered from 1. The value goes to the reader unchanged as FSayfaNo.
  EdtSayfaNo->SetMinValue(1);
  EdtSayfaNo->SetMaxValue(100);
  RgExcelTuru = Place<TRadioGroup>(PanelExcel, this, 216, 82, 194, 70);
  RgExcelTuru->SetName(QStringLiteral("RgExcelTuru"));
  RgExcelTuru->SetCaption(QStringLiteral("Excel Türü"));
  // The index of the choice is passed on as FExcelTuru and is also stored in the settings file, so
  // reordering these lines would change the meaning of saved settings.
  RgExcelTuru->SetItemsList({QStringLiteral("Microsoft Office Excel"), QStringLiteral("Open Office")});
  ChkBaslik = Place<TCheckBox>(PanelExcel, this, 216, 160, 194, 20);
  ChkBaslik->SetName(QStringLiteral("ChkBaslik"));
  ChkBaslik->setText(QStringLiteral("İlk satır başlık"));
  BtnExcelTamam = PlaceButton(PanelExcel, this, QStringLiteral("Tamam"), 216, 296);
  BtnExcelTamam->SetName(QStringLiteral("BtnExcelTamam"));
  // The import runs while the window is still open. If it fails, the window stays with its entries
  // so the user can correct them and try again.
  BtnExcelTamam->OnClick = [this](TObject *) {
    if (ExcelAktarimTamam())
      CloseWindowOf(PanelExcel, mrOk);
  };
  BtnExcelVazgec = PlaceButton(PanelExcel, this, QStringLiteral("Vazgeç"), 316, 296);
  BtnExcelVazgec->SetModalResult(mrCancel);
}

// Builds the chart editor around GrfRapor_M, a memory table. Its three stored fields hold the
// definition and its three calculated fields are what the grid displays. The grid is read-only:
// rows are changed by double-clicking a cell, and added or deleted with the buttons.
void TK_DkRxDBGridGenelF::BuildGrfEditor() {
  PanelGrfRapor = HiddenPanel(this, "PanelGrfRapor", 460, 330);
  PanelGrfHeader = Place<TPanel>(PanelGrfRapor, this, 0, 0, 460, 68);
  PanelGrfHeader->SetAlign(alTop);
  PanelGrfHeader->SetBevelOuter(bvNone);
  LblRaporAdi = Place<TLabel>(PanelGrfHeader, this, 8, 10, 110, 16);
  LblRaporAdi->SetCaption(QStringLiteral("Rapor Adı"));
  EdtRaporAdi = Place<TEdit>(PanelGrfHeader, this, 120, 8, 330, 22);
  EdtRaporAdi->SetName(QStringLiteral("EdtRaporAdi"));
  LblYatayAlan = Place<TLabel>(PanelGrfHeader, this, 8, 39, 110, 16);
  LblYatayAlan->SetCaption(QStringLiteral("Yatay Alan"));
  CmbYatayAlan = Place<TComboBox>(PanelGrfHeader, this, 120, 37, 330, 22);
  CmbYatayAlan->SetName(QStringLiteral("CmbYatayAlan"));
  CmbYatayAlan->SetStyle(csDropDownList);
  CmbYatayAlan->OnChange = [this](TObject *) { GrfYatayAlanChange(); };
  // The period row starts at y 66, at the lower edge of the 68-pixel header. GrfYatayAlanChange
  // shows it for date fields and raises the header to 97, which holds the 22-pixel box.
  LblAnaliz = Place<TLabel>(PanelGrfHeader, this, 8, 68, 110, 16);
  LblAnaliz->SetCaption(QStringLiteral("Analiz Tipi"));
  CmbAnaliz = Place<TComboBox>(PanelGrfHeader, this, 120, 66, 330, 22);
  CmbAnaliz->SetName(QStringLiteral("CmbAnaliz"));
  CmbAnaliz->SetStyle(csDropDownList);
  // The list index is the stored value plus 1: the first line stands for -1 and the ninth, index
  // 8, for 7. GrfEditorYukle adds the 1 and GrfRaporTamam takes it off again.
  for (const char *T : AnalizTipleri)
    CmbAnaliz->Items().Add(QString::fromUtf8(T));

  // The data rows: the field, how it is counted (1 sum, 2 count) and its colour.
  GrfRapor_M = new TADMemTable(this);
  GrfRapor_M->SetName(QStringLiteral("GrfRapor_M"));
  // A size of 0 leaves the field's own size as it is. The fields have to be attached before
  // CreateDataSet below, which sets the table up from them.
  auto AddField = [this](TField *F, const char *AName, TFieldKind AKind, int ASize) {
    F->SetFieldName(QString::fromLatin1(AName));
    F->FieldKind = AKind;
    if (ASize)
      F->Size = ASize;
    F->SetDataSet(GrfRapor_M);
    return F;
  };
  AddField(new TStringField(ftString, this), "FIELD_NAME", fkData, 100);
  AddField(new TSmallintField(this), "ISLEM_TURU", fkData, 0);
  AddField(new TIntegerField(this), "COLOR", fkData, 0);
  AddField(new TStringField(ftString, this), "FIELD_NAME_STR", fkCalculated, 100)->SetDisplayLabel(QStringLiteral("Veri Alanı"));
  AddField(new TStringField(ftString, this), "ISLEM_TURU_STR", fkCalculated, 50)->SetDisplayLabel(QStringLiteral("İşlem"));
  // This field gets no value in OnCalcFields. It only provides a cell whose background shows the
  // colour.
  AddField(new TStringField(ftString, this), "COLOR_STR", fkCalculated, 1)->SetDisplayLabel(QStringLiteral("Renk"));
  // The field's caption is looked up in FWorkGrid, so that must be set before rows are loaded, as
  // GrfEditorYukle does. Any kind other than 2 is shown as a sum.
  GrfRapor_M->OnCalcFields = [this](TDataSet *D) {
    D->FieldByName(QStringLiteral("FIELD_NAME_STR"))
        ->SetAsString(GrfFieldText(FWorkGrid, D->FieldByName(QStringLiteral("FIELD_NAME"))->AsString()));
    D->FieldByName(QStringLiteral("ISLEM_TURU_STR"))
        ->SetAsString(Tr(D->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger() == 2 ? QStringLiteral("Sayısı")
                                                                                        : QStringLiteral("Toplamı")));
  };
  // A new row starts as a sum with a random colour, so only the field remains to be picked.
  GrfRapor_M->OnNewRecord = [](TDataSet *D) {
    auto *R = QRandomGenerator::global();
    D->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(1);
    // Three random values are packed into the low, middle and high byte. Each runs from 0 to 254,
    // as bounded excludes its limit, so pure white cannot come up. For example 10, 20 and 30 give
    // 10 + 20 × 256 + 30 × 65536 = 1971210.
    D->FieldByName(QStringLiteral("COLOR"))
        ->SetAsInteger(int(R->bounded(255)) | (int(R->bounded(255)) << 8) | (int(R->bounded(255)) << 16));
  };
  // Abort raises EAbort, which stops the post and leaves the row being edited. GrfRaporTamam
  // catches that exception to keep the window open.
  GrfRapor_M->BeforePost = [this](TDataSet *D) {
    if (Trim(D->FieldByName(QStringLiteral("FIELD_NAME"))->AsString()).isEmpty()) {
      Info(Tr(QStringLiteral("Veri alanını seçiniz.")), GridGrfRapor);
      Abort();
    }
  };
  // With a general component the deletion needs a yes; without one there is nobody to ask and it
  // goes ahead.
  GrfRapor_M->BeforeDelete = [this](TDataSet *) {
    if (DkGenel() && DkGenel()->MesajGosterONAY(DkGenel::mtKayitSil, 0) != mrYes)
      Abort();
  };
  GrfRapor_M->CreateDataSet();
  DsGrfRapor_M = new TDataSource(this);
  DsGrfRapor_M->SetDataSet(GrfRapor_M);
  auto *Buttons = Place<TPanel>(PanelGrfRapor, this, 0, 294, 460, 36);
  Buttons->SetBevelOuter(bvNone);
  Buttons->SetAlign(alBottom);
  GridGrfRapor = Filling<TDBGrid>(PanelGrfRapor, this, "GridGrfRapor");
  GridGrfRapor->SetReadOnly(true);
  for (const char *F : {"FIELD_NAME_STR", "ISLEM_TURU_STR", "COLOR_STR"}) {
    TColumn *C = GridGrfRapor->Columns().Add();
    C->SetFieldName(QString::fromLatin1(F));
  }
  GridGrfRapor->Columns().Items(0)->SetWidth(220);
  GridGrfRapor->Columns().Items(0)->Title().SetCaption(QStringLiteral("Veri Alanı"));
  GridGrfRapor->Columns().Items(1)->SetWidth(100);
  GridGrfRapor->Columns().Items(1)->Title().SetCaption(QStringLiteral("İşlem"));
  GridGrfRapor->Columns().Items(2)->SetWidth(70);
  GridGrfRapor->Columns().Items(2)->Title().SetCaption(QStringLiteral("Renk"));
  GridGrfRapor->SetDataSource(DsGrfRapor_M);
  // The colour cell shows the row's colour.
  GridGrfRapor->OnGetCellParams = [this](TObject *, TField *F, TFont &, TColor &ABackground, bool) {
    // The colour comes from the COLOR field of the table's current record, since the cell's own
    // field is empty. This relies on the table standing on the row being painted.
    if (F && F->FieldName() == QLatin1String("COLOR_STR") && !GrfRapor_M->IsEmpty())
      ABackground = TColor(GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsInteger());
  };
  GridGrfRapor->OnDblClick = [this](TObject *) {
    TColumn *C = GridGrfRapor->SelectedColumn();
    if (!C || GrfRapor_M->IsEmpty())
      return;
    // The columns shown are calculated texts, so each branch changes the stored field behind them:
    // the field cell opens the list, the kind switches between 1 and 2, and the colour opens a
    // dialog.
    if (C->FieldName() == QLatin1String("FIELD_NAME_STR"))
      GrfAlanListAc();
    else if (C->FieldName() == QLatin1String("ISLEM_TURU_STR")) {
      TField *K = GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"));
      GrfRapor_M->Edit();
      K->SetAsInteger(K->AsInteger() == 1 ? 2 : 1);
      GrfRapor_M->Post();
    } else if (C->FieldName() == QLatin1String("COLOR_STR")) {
      TField *K = GrfRapor_M->FieldByName(QStringLiteral("COLOR"));
      const QColor Chosen = QColorDialog::getColor(ColorToQColor(TColor(K->AsInteger())), PanelGrfRapor);
      // A cancelled colour dialog returns an invalid colour. Testing it before Edit keeps the row
      // out of edit state when nothing was chosen.
      if (Chosen.isValid()) {
        GrfRapor_M->Edit();
        K->SetAsInteger(int(QColorToColor(Chosen)));
        GrfRapor_M->Post();
      }
    }
  };
  // The numeric fields, popped up over the field cell.
  GrfAlanList = new TListBox(this);
  GrfAlanList->SetName(QStringLiteral("GrfAlanList"));
  GrfAlanList->SetParent(PanelGrfRapor);
  GrfAlanList->SetVisible(false);
  // Only the height is fixed here; GrfAlanListAc sets the width to that of the column it opens
  // over.
  GrfAlanList->SetHeight(140);
  GrfAlanList->OnDblClick = [this](TObject *) { GrfAlanSec(); };
  GrfAlanList->installEventFilter(this);

  BtnGrfKayitEkle = PlaceButton(Buttons, this, QStringLiteral("Kayıt Ekle"), 8, 6);
  // Append leaves the row in insert state with the values of OnNewRecord. It is posted when
  // GrfAlanSec fills in the field, or at the latest by GrfRaporTamam.
  BtnGrfKayitEkle->OnClick = [this](TObject *) { GrfRapor_M->Append(); };
  BtnGrfKayitSil = PlaceButton(Buttons, this, QStringLiteral("Kayıt Sil"), 104, 6);
  BtnGrfKayitSil->OnClick = [this](TObject *) {
    if (!GrfRapor_M->IsEmpty())
      GrfRapor_M->Delete();
  };
  BtnGrfTamam = PlaceButton(Buttons, this, QStringLiteral("Tamam"), 266, 6);
  BtnGrfTamam->SetName(QStringLiteral("BtnGrfTamam"));
  // GrfRaporTamam reports what is missing and returns false, in which case the window stays open.
  BtnGrfTamam->OnClick = [this](TObject *) {
    if (GrfRaporTamam())
      CloseWindowOf(PanelGrfRapor, mrOk);
  };
  BtnGrfVazgec = PlaceButton(Buttons, this, QStringLiteral("Vazgeç"), 362, 6);
  BtnGrfVazgec->SetModalResult(mrCancel);
}

// ---------------------------------------------------------------------------------------
// The links.

TDKRXDBGrid *TK_DkRxDBGridGenelF::GccAsRxDbGrid() const { return FColGrid; }
TDkFooterCalcEdit *TK_DkRxDBGridGenelF::DkFooterCalcEdit() const { return FFooterEdit; }

// Null when the menu was opened on something that is not such a grid or has not been opened yet,
// so callers test the result.
TDKRXDBGrid *TK_DkRxDBGridGenelF::GetDkRxDbGrid() const {
  return dynamic_cast<TDKRXDBGrid *>(PopupGrid->PopupComponent());
}

TDkRxDBGridPopup *TK_DkRxDBGridGenelF::DkRxDBGridPopup() const { return FPopup; }

// The popup component's own link comes first, then the global one. Both may be missing, so the
// result can be null.
TDkGenelCmp *TK_DkRxDBGridGenelF::DkGenel() const {
  if (FPopup && FPopup->DkGenel())
    return FPopup->DkGenel();
  return gDkGenelCmp;
}

// Without a general component the text comes back untranslated.
QString TK_DkRxDBGridGenelF::Tr(const QString &AText) const { return DkGenel() ? DkGenel()->_(AText) : AText; }

// Without a general component the message is dropped silently, so callers must not rely on the
// user having seen it.
void TK_DkRxDBGridGenelF::Info(const QString &AText, QWidget *AControl) {
  if (TDkGenelCmp *G = DkGenel())
    G->MesajBilgi(AText, 0, AControl);
}

// A base name without an extension; ExcelFormatliAktar, for one, passes it on together with
// ".xlsx".
QString TK_DkRxDBGridGenelF::TempBaseName() const { return ProgramFolder() + QStringLiteral("TEMP/Temp"); }

// Opens the shared settings once and keeps them. With no general component GlobalIni stays null,
// which is why its users call this first and then still test it.
void TK_DkRxDBGridGenelF::GlobalIniAc() {
  if (!GlobalIni && DkGenel())
    GlobalIni = std::make_unique<TMemIniFile>(DkGenel()->IniDizini() + QStringLiteral("GlbGridSettings.ini"));
}

// ---------------------------------------------------------------------------------------
// The menu.

void TK_DkRxDBGridGenelF::RefreshMenu() {
  GlobalIniAc();
  TDKRXDBGrid *G = GetDkRxDbGrid();
  // The captions pass through the translator each time.
  auto Caption = [this](TMenuItem *M, const QString &AText) { M->SetCaption(Tr(AText)); };
  for (auto It = FCaptions.cbegin(); It != FCaptions.cend(); ++It)
    Caption(It.key(), It.value());
  // Without a grid only the captions are refreshed; the entries keep the visibility they had.
  if (!G)
    return;
  const bool Full = G->Dk_PopupMenuType() == gptFullMenu;
  MenuTabloYerlesimi->SetVisible(Full);
  MenuOzellestir->SetVisible(Full);
  MenuTamEkran->SetVisible(Full);
  MenuSeciliCikti->SetVisible(Full && GridYetki->SeciliCikti);
  MenuTumunuSec->SetVisible(!Full && G->MultiSelect());
  // Multiple selection is offered only when the grid names a field in F_FieldOrigin.
  MenuCokluSecim->SetVisible(!Trim(G->F_FieldOrigin()).isEmpty());
  // This has to come after the caption loop, which would otherwise put the fixed caption back over
  // the one that depends on the grid's state.
  Caption(MenuCokluSecim, G->MultiSelect() ? QStringLiteral("Çoklu Seçimi Kaldır") : QStringLiteral("Çoklu Seçim Yap"));
  MenuTabSiralamasi->SetVisible(G->Dk_CustomTabOrder() && !G->ReadOnly());
  MenuExcelAktar->SetVisible(GridYetki->Excel);
  MenuHTMLAktar->SetVisible(GridYetki->HTML);
  // XML export has no permission of its own and follows the spreadsheet one.
  MenuXMLAktar->SetVisible(MenuExcelAktar->Visible());
  MenuGrafikRaporu->SetVisible((G->Dk_Options() & Export_Graphics) != 0 && GridReportFactory().CreateGrfRapor);
  // Import is offered for an open dataset with at least one writable column and a factory for the
  // reader; a grid whose Tag is 7777 is left out. The dataset is tested for null before it is
  // asked whether it is active.
  TDataSet *D = G->DataSet();
  MenuExceldenAktar->SetVisible(G->Tag() != 7777 && D && D->Active() && !ImportColumns(G).isEmpty() &&
                                GridReportFactory().CreateExcel);
  Caption(MenuAltToplam, G->Dk_SummaryFooter() ? QStringLiteral("Alt Toplamı Gizle") : QStringLiteral("Alt Toplamı Göster"));
  // The handler runs after the visibility above is set, so its changes win. It runs before the
  // formatted entries are set, so hiding the plain spreadsheet entry in the handler hides those as
  // well.
  if (TDkRxDBGridPopup *P = DkRxDBGridPopup(); P && P->OnShowPopup)
    P->OnShowPopup(PopupGrid);
  MenuExcelFormatli->SetVisible(MenuExcelAktar->Visible());
  MenuExcelFormatliDetay->SetVisible(MenuExcelFormatli->Visible() && G->DK_DetailGrid().Count() > 0);
}

// GridSaveMD5 decides which of two names the layout is saved under. Besides the menu,
// ColVisibleClose calls this each time the column list closes.
void TK_DkRxDBGridGenelF::YerlesimKaydet(TDKRXDBGrid *Grid) {
  Grid->Save(Grid->GridSaveMD5() ? Grid->GetIniFileNameMD5() : Grid->GetIniFileNameUser());
}

// ---------------------------------------------------------------------------------------
// The column-visibility popup.

void TK_DkRxDBGridGenelF::ColVisibleFormAc(TDKRXDBGrid *Grid, int ColWidths, int RowHeights) {
  Q_UNUSED(ColWidths);
  if (!Grid || Grid->Dk_PopupMenuType() != gptFullMenu)
    return;
  // Has to be set before the popup is shown, because the click, drag and close handlers find the
  // grid through it.
  FColGrid = Grid;
  const QPoint P = Grid->Widget()->mapToGlobal(QPoint(0, 0));
  const QRect Screen = PopupScreenArea(P);
  const int ScreenH = Screen.top() + Screen.height();
  const int N = Grid->Columns().Count();
  // 1. The number of list columns: the first that fits under the title row or above it.
  int K = 1, Y = P.y() + RowHeights, H = 0;
  for (;; ++K) {
    // The division rounds up to the lines per list column, 14 pixels each, plus 4 for the panel.
    // With 30 columns, K = 1 gives 30 lines and 424 pixels, K = 2 gives 15 and 214, K = 4 gives 8
    // and 116.
    H = 14 * ((N + K - 1) / std::max(1, K)) + 4;
    if (P.y() + RowHeights + H < ScreenH) {
      Y = P.y() + RowHeights;
      break;
    }
    // Above the grid, the list ends at the grid's top edge. With P.y() 700, RowHeights 20, ScreenH
    // 1040 and H 424, the place below fails since 1144 is not less than 1040, but 700 >= 424 puts
    // the list at 276 with a single list column.
    if (P.y() >= H) {
      Y = P.y() - H;
      break;
    }
    // With one line per list column the height cannot shrink further, so the search ends at the
    // top of the screen. The lower limit of 1 also ends it for a grid without columns.
    if (K >= std::max(1, N)) {
      Y = Screen.top();
      break;
    }
  }
  // 2. One checked line per column, in column order.
  ColVisibleList->clear();
  int Widest = 0;
  const QFontMetrics M(ColVisibleList->font());
  for (int I = 0; I < N; ++I) {
    TColumn *C = Grid->Columns().Items(I);
    ColVisibleList->Items().Add(C->Title().Caption());
    ColVisibleList->SetChecked(I, C->Visible());
    Widest = std::max(Widest, M.horizontalAdvance(C->Title().Caption()));
  }
  ColVisibleColumns = K;
  ColVisibleList->setWrapping(K > 1);
  // One list column is as wide as the longest caption plus 25 pixels. A caption of 95 pixels and K
  // = 3 give 3 × 120 = 360.
  const int W = (Widest + 25) * K;
  // The list is reused between openings, so the cell size must also be reset: the empty size in
  // the other branch removes what an earlier opening with several list columns left behind.
  if (K > 1)
    ColVisibleList->setGridSize(QSize(Widest + 25, 14));
  else
    ColVisibleList->setGridSize(QSize());
  PanelColVisible->SetBounds(0, 0, W, H);
  // 3. Back inside the screen.
  int X = P.x();
  // Pulls the panel left when it would pass the right edge: at X 1800 and W 300 on a screen from 0
  // to 1920 it moves to 1620.
  if (X + W > Screen.left() + Screen.width())
    X = Screen.left() + Screen.width() - W;
  // The left edge is checked after the right one, so a panel wider than the screen starts at the
  // left edge and runs out on the right.
  X = std::max(X, Screen.left());
  Y = std::max(Y, Screen.top());
  DkPopup1->ShowPopup(PanelColVisible, QPoint(X, Y));
}

// Tells the program about a change through both hooks, where they are set. It is called after each
// line applied or moved, and also on every mouse move of a drag.
void TK_DkRxDBGridGenelF::ColVisibleCallbacks() {
  TDKRXDBGrid *G = FColGrid;
  if (!G)
    return;
  if (G->OnCustomize)
    G->OnCustomize(G);
  if (G->OnCustomizePanel)
    G->OnCustomizePanel(G);
}

void TK_DkRxDBGridGenelF::ColVisibleClickCheck() {
  TDKRXDBGrid *G = FColGrid;
  if (!G)
    return;
  // A click applies the whole list, not just the line clicked. The changes are enclosed in one
  // update so the grid need not react to each column separately.
  G->Columns().BeginUpdate();
  // Both counts are read again on each pass, since the hooks called inside may change the columns.
  for (int I = 0; I < ColVisibleList->Count() && I < G->Columns().Count(); ++I) {
    TColumn *C = G->Columns().Items(I);
    C->SetVisible(ColVisibleList->Checked(I));
    ColVisibleCallbacks();
    // A hook may have reversed the change, so the check mark is set again from the column's actual
    // state.
    ColVisibleList->SetChecked(I, C->Visible());
  }
  G->Columns().EndUpdate();
}

// Ignores a move onto itself and indexes outside the columns. That covers a drop beside the lines,
// where the target is -1.
void TK_DkRxDBGridGenelF::ColVisibleMove(int AFrom, int ATo) {
  TDKRXDBGrid *G = FColGrid;
  if (!G || AFrom < 0 || ATo < 0 || AFrom == ATo || AFrom >= G->Columns().Count() || ATo >= G->Columns().Count())
    return;
  // takeItem removes the line from the list and hands it to the caller, and insertItem gives it
  // back. The check state is remembered across this and set again.
  const bool Checked = ColVisibleList->Checked(AFrom);
  QListWidgetItem *It = ColVisibleList->takeItem(AFrom);
  ColVisibleList->insertItem(ATo, It);
  ColVisibleList->SetChecked(ATo, Checked);
  ColVisibleList->SetItemIndex(ATo);
  // The column gets the same target index as the line, so line and column numbers keep matching.
  // Moving 1 to 3 turns A B C D into A C D B in the list.
  G->Columns().Items(AFrom)->SetIndex(ATo);
  ColVisibleCallbacks();
}

// Runs when the popup closes with the column list in it. It ends a drag that may still be under
// way, releases the grid's corner button and saves the layout, whether or not anything was
// changed.
void TK_DkRxDBGridGenelF::ColVisibleClose() {
  ColScrollTimer->SetEnabled(false);
  FDragging = false;
  TDKRXDBGrid *G = FColGrid;
  if (!G)
    return;
  G->SetCornerPressed(false);
  G->viewport()->update();
  YerlesimKaydet(G);
}

// Stops itself when the drag is over or when ScrollListTowards reports false. The next mouse move
// of a drag starts it again.
void TK_DkRxDBGridGenelF::ColScrollTick() {
  if (!FDragging || !ScrollListTowards(ColVisibleList, FDragPoint))
    ColScrollTimer->SetEnabled(false);
}

// Handles dragging in the column list and a few keys of the memo, the date and time edits and the
// chart field list. Returning true keeps an event from the control it was meant for.
bool TK_DkRxDBGridGenelF::eventFilter(QObject *AWatched, QEvent *AEvent) {
  const QEvent::Type T = AEvent->type();
  if (AWatched == ColVisibleList->viewport() &&
      (T == QEvent::MouseButtonPress || T == QEvent::MouseMove || T == QEvent::MouseButtonRelease)) {
    auto *M = static_cast<QMouseEvent *>(AEvent);
    switch (T) {
    case QEvent::MouseButtonPress:
      if (M->button() == Qt::LeftButton) {
        // A press beside the lines gives row -1, and the move branch then starts no drag.
        MovingIndex = ColVisibleList->indexAt(M->position().toPoint()).row();
        FDragStart = M->position().toPoint();
        FDragging = false;
      }
      break;
    case QEvent::MouseMove:
      if (MovingIndex >= 0 && (M->buttons() & Qt::LeftButton)) {
        FDragPoint = M->position().toPoint();
        // A drag begins at 4 pixels of horizontal plus vertical distance: 2 right and 2 down
        // starts one, 2 and 1 does not. A slightly shaky click therefore still reaches the check
        // box.
        if (!FDragging && (FDragPoint - FDragStart).manhattanLength() >= 4)
          FDragging = true;
        // Once a drag is on, moves are swallowed so that the list does not handle them as well.
        if (FDragging) {
          ColScrollTimer->SetEnabled(true);
          ColVisibleCallbacks();
          return true;
        }
      }
      break;
    case QEvent::MouseButtonRelease:
      // The pressed line goes to the place of the line under the pointer. The release is
      // swallowed, so the list does not take it as a click on a check box.
      if (M->button() == Qt::LeftButton && FDragging) {
        FDragging = false;
        ColScrollTimer->SetEnabled(false);
        ColVisibleMove(MovingIndex, ColVisibleList->indexAt(M->position().toPoint()).row());
        MovingIndex = -1;
        return true;
      }
      MovingIndex = -1;
      break;
    default:
      break;
    }
    // Presses, plain clicks and short movements pass on to the list, which does the checking
    // itself.
    return false;
  }
  if (AEvent->type() == QEvent::KeyPress) {
    auto *K = static_cast<QKeyEvent *>(AEvent);
    // Esc closes the memo panel's window.
    if (AWatched == MemoBLOB && K->key() == Qt::Key_Escape) {
      CloseWindowOf(MemoBLOB, mrCancel);
      return true;
    }
    // The date and time edits: Enter moves on.
    if ((AWatched == DateDATE || AWatched == TimeDATE) && !K->text().isEmpty()) {
      QChar Key = K->text().at(0);
      // Both Enter keys are handed on as character 13, whatever text the event carries.
      if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)
        Key = QChar(13);
      // The key check works on the form that holds the panel at this moment. A key that comes back
      // null has been used up and is kept from the edit.
      TDkGenelCmp::KeyPressKontrol(PanelDATE->ParentForm(), Key);
      if (Key.isNull())
        return true;
    }
    // The chart editor's field list: Enter picks.
    if (AWatched == GrfAlanList && (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter)) {
      GrfAlanSec();
      return true;
    }
  }
  return TForm::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------------------
// The grid's panels.

void TK_DkRxDBGridGenelF::SummaryTypeAc(TDKRXDBGrid *Grid, TDkFooterCalcEdit *AEdit) {
  if (!Grid || !AEdit || !Grid->Dk_SummaryFooterEnabled())
    return;
  // The popup list's click handler acts on these two, so they are set before the popup opens.
  // FWorkGrid is shared with the import and the chart editor, which set it again for themselves.
  FWorkGrid = Grid;
  FFooterEdit = AEdit;
  // The enumeration value serves directly as the line number, the reverse of the cast in the click
  // handler.
  SummaryTypeList->SetItemIndex(int(AEdit->MathType()));
  DkPopup1->ShowPopup(PanelSummaryType, AEdit, 2);
}

// Gives each field of each grid a size file of its own. For owner Form1, grid Grid1 and field NOTE
// the name is "Form1_Grid1_NOTE.ini"; without an owner it starts with the underscore.
QString TK_DkRxDBGridGenelF::BlobSizeFileName(TDkGenelCmp *AGenel, TDKRXDBGrid *Grid, const QString &AFieldName) {
  TDataSource *S = Grid->DataSource();
  const QString SourceOwner = S && S->Owner() ? S->Owner()->Name() : QString();
  return (AGenel ? AGenel->IniDizini() : ProgramFolder()) + SourceOwner + QLatin1Char('_') + Grid->Name() +
         QLatin1Char('_') + AFieldName + QStringLiteral(".ini");
}

// Shows the selected field in the shared memo. The control is bound to the grid's data source, the
// window is shown at the size last saved, and afterwards the memo is released and the size stored.
void TK_DkRxDBGridGenelF::BlobPanelAc(TDKRXDBGrid *Grid) {
  TField *F = Grid ? Grid->SelectedField() : nullptr;
  if (!F)
    return;
  MemoBLOB->SetDataSource(Grid->DataSource());
  MemoBLOB->SetDataField(F->FieldName());
  // The memo allows editing only where the grid would: the field and the grid must be writable and
  // dgEditing must be on.
  MemoBLOB->SetReadOnly(F->ReadOnly || Grid->ReadOnly() || !(Grid->Options() & dgEditing));
  // The panel's size from its size file; missing or bad values keep it.
  const QString SizeFile = BlobSizeFileName(DkGenel(), Grid, F->FieldName());
  TStringList Sizes;
  if (QFileInfo::exists(SizeFile))
    Sizes.SetText(ReadTextFile(SizeFile));
  // Width and height are checked separately, so one may come from the file while the other stays
  // as the panel has it. Text that is not a number clears the flag, and zero or negative values
  // are refused.
  bool OkW = false, OkH = false;
  const int W = Sizes.Values(QStringLiteral("PANELBLOB_W")).toInt(&OkW);
  const int H = Sizes.Values(QStringLiteral("PANELBLOB_H")).toInt(&OkH);
  if (OkW && W > 0)
    PanelBLOB->SetWidth(W);
  if (OkH && H > 0)
    PanelBLOB->SetHeight(H);
  TColumn *C = Grid->SelectedColumn();
  if (TDkGenelCmp *G = DkGenel())
    G->PanelFormGoster(PanelBLOB, C ? C->Title().Caption() : F->DisplayLabel(), false, true, false);
  // The memo outlives this call, so it must not stay bound to the grid's data. The order relies on
  // PanelFormGoster returning once the window has closed.
  MemoBLOB->SetDataSource(nullptr);
  // The size the user left goes back to the file.
  try {
    WriteTextFile(SizeFile,
                  QStringLiteral("PANELBLOB_W=%1\r\nPANELBLOB_H=%2\r\n").arg(PanelBLOB->Width()).arg(PanelBLOB->Height()),
                  TEncoding::Default, false);
  } catch (const Exception &) {
    // A folder that takes no file only means the panel keeps its design size next time.
  }
}

// Date and time edit are bound to the same field, so each changes its part of one value. As with
// the memo, the binding lasts only as long as the window.
void TK_DkRxDBGridGenelF::DatePanelAc(TDKRXDBGrid *Grid) {
  TField *F = Grid ? Grid->SelectedField() : nullptr;
  if (!F)
    return;
  TColumn *C = Grid->SelectedColumn();
  GroupDATE->SetCaption(C ? C->Title().Caption() : F->DisplayLabel());
  DateDATE->SetDataSource(Grid->DataSource());
  DateDATE->SetDataField(F->FieldName());
  TimeDATE->SetDataSource(Grid->DataSource());
  TimeDATE->SetDataField(F->FieldName());
  if (TDkGenelCmp *G = DkGenel())
    G->PanelFormGoster(PanelDATE, G->_(QStringLiteral("Tarihi Girişi")), true, true, false);
  // Released because the edits belong to this form and may outlive the grid's data source.
  DateDATE->SetDataSource(nullptr);
  TimeDATE->SetDataSource(nullptr);
}

// ---------------------------------------------------------------------------------------
// The formatted workbook.

namespace {

// Writes a grid, and on request its detail grids, onto a single worksheet. FRow is the running row
// shared by the recursion between WriteGrid and Details, so each grid continues below what was
// written before, while the start column is passed along. Formats are cached in FFormats. Column
// widths are collected while writing and applied by Finish, which therefore has to be called
// before the workbook is saved.
class TFormattedWorkbook {
public:
  // The workbook is borrowed from the caller. The null name lets the library choose the sheet's
  // name.
  explicit TFormattedWorkbook(lxw_workbook *ABook) : FBook(ABook) {
    FSheet = workbook_add_worksheet(ABook, nullptr);
    // The number formats "0.0" … "0.000000000".
    for (int I = 1; I <= 9; ++I) {
      lxw_format *F = workbook_add_format(ABook);
      format_set_num_format(F, (QStringLiteral("0.") + QString(I, QLatin1Char('0'))).toLatin1().constData());
      // Indexed by the number of decimals, so FDecimals[2] is "0.00". WriteRecord must stay within
      // 1 to 9, since any other index would create an empty entry.
      FDecimals[I] = QStringLiteral("0.") + QString(I, QLatin1Char('0'));
    }
  }
  void WriteGrid(TDKRXDBGrid *AGrid, int AColumn, bool ADetails);
  void Finish() {
    // A column gets its longest text plus 2 characters, so 12 gives 14. The limit of 255 is the
    // greatest column width a worksheet allows.
    for (const auto &[Col, W] : FWidths)
      DkGridOutput::CheckXlsx(worksheet_set_column(FSheet, lxw_col_t(Col), lxw_col_t(Col), std::min(255, W + 2), nullptr));
  }

private:
  // A cell format: font colour, bold, font name, fill (none: -1), number format.
  lxw_format *Format(TColor AFontColor, bool ABold, const QString &AFontName, TColor AFill, const QString &ANumber,
                     int ANumberIndex) {
    // The key joins every attribute of the format. An attribute added later must go in here too,
    // or cells that differ in it would share one format.
    const QString Key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(qint64(AFontColor))
                            .arg(ABold)
                            .arg(AFontName)
                            .arg(qint64(AFill))
                            .arg(ANumber)
                            .arg(ANumberIndex);
    auto It = FFormats.find(Key);
    if (It != FFormats.end())
      return It->second;
    lxw_format *F = workbook_add_format(FBook);
    // Going through QColor gives red, green and blue in the order the library expects, and the
    // mask drops the alpha byte. The TColor value itself holds them in another order.
    format_set_font_color(F, lxw_color_t(ColorToQColor(AFontColor).rgb() & 0xFFFFFF));
    if (ABold)
      format_set_bold(F);
    if (!AFontName.isEmpty())
      format_set_font_name(F, DkGridOutput::XlsxText(AFontName).c_str());
    if (AFill != TColor(-1)) {
      format_set_pattern(F, LXW_PATTERN_SOLID);
      format_set_bg_color(F, lxw_color_t(ColorToQColor(AFill).rgb() & 0xFFFFFF));
    }
    if (!ANumber.isEmpty())
      format_set_num_format(F, ANumber.toLatin1().constData());
    // Number text and number index are alternatives, and callers pass at most one: decimals as
    // text for float fields, index 1, the built-in whole-number format, for integers.
    if (ANumberIndex > 0)
      format_set_num_format_index(F, uint8_t(ANumberIndex));
    // The workbook owns the format and the map merely points to it, so the map must not be used
    // after the workbook is closed.
    FFormats.emplace(Key, F);
    return F;
  }
  void Text(int ACol, const QString &AText, lxw_format *F) {
    DkGridOutput::CheckXlsx(worksheet_write_string(FSheet, FRow, lxw_col_t(ACol), DkGridOutput::XlsxText(AText).c_str(), F));
    Width(ACol, AText);
  }
  // Lengths are counted in characters. A column seen for the first time starts from the 0 that the
  // map creates.
  void Width(int ACol, const QString &AText) { FWidths[ACol] = std::max(FWidths[ACol], int(AText.size())); }
  void WriteTitles(TDKRXDBGrid *AGrid, int AColumn);
  void WriteRecord(TDKRXDBGrid *AGrid, int AColumn);
  // Writes the detail grids of one kind: WriteGrid asks for headers before the titles, details
  // after each record and subtotals at the end. For the per-record kind ADetails is passed as
  // false, so those grids do not bring in detail grids of their own.
  void Details(TDKRXDBGrid *AGrid, TDKDBGridDGType AType, int AColumn, bool ADetails) {
    for (int I = 0; I < AGrid->DK_DetailGrid().Count(); ++I) {
      TDetailGrid *D = AGrid->DK_DetailGrid().Items(I);
      if (D->Grid() && D->GridType == AType)
        WriteGrid(D->Grid(), AColumn, ADetails && AType != dgtDetail);
    }
  }

  lxw_workbook *FBook;
  lxw_worksheet *FSheet;
  lxw_row_t FRow = 0;
  std::map<QString, lxw_format *> FFormats;
  std::map<int, QString> FDecimals;
  std::map<int, int> FWidths;
};

// Uses the same column filter as WriteRecord, visible and with a field. The two must agree, or
// titles and values would stand in different columns.
void TFormattedWorkbook::WriteTitles(TDKRXDBGrid *AGrid, int AColumn) {
  int Col = AColumn;
  for (int I = 0; I < AGrid->Columns().Count(); ++I) {
    TColumn *C = AGrid->Columns().Items(I);
    if (!C->Visible() || !C->Field())
      continue;
    const TFont Font = C->Title().Font();
    // The standard button colour of an untouched title counts as no fill.
    const TColor Fill = C->Title().Color() == clBtnFace ? TColor(-1) : C->Title().Color();
    Text(Col++, C->Title().Caption(), Format(Font.Color, (Font.Style & fsBold) != 0, Font.Name, Fill, QString(), 0));
  }
  ++FRow;
}

// Writes the current record as one row. Each cell takes its look from the column, then from the
// grid's OnGetCellParams, as on the screen.
void TFormattedWorkbook::WriteRecord(TDKRXDBGrid *AGrid, int AColumn) {
  int Col = AColumn;
  for (int I = 0; I < AGrid->Columns().Count(); ++I) {
    TColumn *C = AGrid->Columns().Items(I);
    TField *F = C->Field();
    if (!C->Visible() || !F)
      continue;
    TFont Font = C->Font();
    // Bold from the column's own font is dropped, so a cell is bold only when OnGetCellParams sets
    // it again.
    Font.Style &= ~TFontStyles(fsBold);
    TColor Color = C->Color();
    if (AGrid->OnGetCellParams)
      AGrid->OnGetCellParams(AGrid, F, Font, Color, false);
    // White and the window colour become no fill, which leaves the sheet's own grid lines visible.
    const TColor Fill = (Color == clWhite || Color == clWindow) ? TColor(-1) : Color;
    const bool Bold = (Font.Style & fsBold) != 0;
    // Float fields and plain integers are written as numbers, so the spreadsheet can calculate
    // with them. An integer with OnGetText shows something other than its number and is written as
    // text, and memos give their full content.
    if (dynamic_cast<TFloatField *>(F)) {
      // Decimals: the characters between the first "." and the first ";" of the display format.
      QString Number;
      const QString DF = F->DisplayFormat;
      const qsizetype Dot = DF.indexOf(QLatin1Char('.')), Semi = DF.indexOf(QLatin1Char(';'));
      // For "#,##0.00;-#,##0.00" the point is at 5 and the semicolon at 8, so N = 8 - 5 - 1 = 2
      // and the format is "0.00". Without a semicolon after the point the number format stays
      // unset.
      if (Dot >= 0 && Semi > Dot) {
        const int N = int(Semi - Dot - 1);
        if (N >= 1 && N <= 9)
          Number = FDecimals[N];
      }
      // A null value becomes a blank cell rather than 0, but keeps its font and fill.
      if (!F->IsNull())
        DkGridOutput::CheckXlsx(
            worksheet_write_number(FSheet, FRow, lxw_col_t(Col), F->AsFloat(), Format(Font.Color, Bold, Font.Name, Fill, Number, 0)));
      else
        DkGridOutput::CheckXlsx(worksheet_write_blank(FSheet, FRow, lxw_col_t(Col), Format(Font.Color, Bold, Font.Name, Fill, Number, 0)));
      // The width follows the text the grid shows, not the digits of the stored number.
      Width(Col, F->DisplayText());
    } else if (dynamic_cast<TIntegerField *>(F) && !F->OnGetText) {
      // The sheet stores numbers as doubles, so integers are exact up to 2 to the power 53.
      lxw_format *Fmt = Format(Font.Color, Bold, Font.Name, Fill, QString(), 1);
      if (!F->IsNull())
        DkGridOutput::CheckXlsx(worksheet_write_number(FSheet, FRow, lxw_col_t(Col), double(F->AsLargeInt()), Fmt));
      else
        DkGridOutput::CheckXlsx(worksheet_write_blank(FSheet, FRow, lxw_col_t(Col), Fmt));
      Width(Col, F->DisplayText());
    } else if (dynamic_cast<TMemoField *>(F))
      Text(Col, F->AsString(), Format(Font.Color, Bold, Font.Name, Fill, QString(), 0));
    else
      Text(Col, F->DisplayText(), Format(Font.Color, Bold, Font.Name, Fill, QString(), 0));
    ++Col;
  }
  ++FRow;
}

// Writes header details, titles, the records with their details, an empty row and then the
// subtotals. A grid whose dataset is missing, closed or empty adds nothing, not even its titles.
void TFormattedWorkbook::WriteGrid(TDKRXDBGrid *AGrid, int AColumn, bool ADetails) {
  TDataSet *D = AGrid->DataSet();
  if (!D || !D->Active() || D->IsEmpty())
    return;
  if (ADetails)
    Details(AGrid, dgtHeader, AColumn, ADetails);
  WriteTitles(AGrid, AColumn);
  // Attached controls are switched off so they do not follow the walk through the records. Disable
  // and enable must balance, so the error path enables them again before passing the exception on.
  D->DisableControls();
  try {
    for (D->First(); !D->Eof(); D->Next()) {
      WriteRecord(AGrid, AColumn);
      // Written while the dataset still stands on the record, so linked detail grids show the rows
      // that belong to it. They start one column further right: under a grid in column 0 they
      // begin in column 1.
      if (ADetails)
        Details(AGrid, dgtDetail, AColumn + 1, ADetails);
    }
  } catch (...) {
    D->EnableControls();
    throw;
  }
  D->EnableControls();
  ++FRow;
  if (ADetails)
    Details(AGrid, dgtSubTotal, AColumn, ADetails);
}

} // namespace

void TK_DkRxDBGridGenelF::ExcelFormatliAktar(TDKRXDBGrid *Grid, bool ADetayli) {
  // 1. The wait indication.
  const TCursorGuard Wait(crHourGlass);
  const QString Base = TempBaseName();
  // The TEMP folder may not exist yet, and the workbook could not be created without it.
  QDir().mkpath(ExtractFilePath(Base));
  // 4. The first name that can be made and that the spreadsheet does not hold.
  const QString FileName = DkGridOutput::FirstFreeFileName(Base, QStringLiteral(".xlsx"), 1000);
  DkGridOutput::TWorkbookFile Book(FileName);
  // 2. and 3. The grid from row 0, column 0; the columns fitted.
  TFormattedWorkbook W(Book.Book());
  W.WriteGrid(Grid, 0, ADetayli);
  // Finish must come between writing and saving: the widths are known only after the last cell,
  // and nothing can be added after Save.
  W.Finish();
  Book.Save();
  DkGridOutput::TellUnopened(TDkGenelCmp::ShellExec(FileName, QString()), FileName, DkGenel());
}

// ---------------------------------------------------------------------------------------
// The spreadsheet import.

QList<TColumn *> TK_DkRxDBGridGenelF::ImportColumns(TDKRXDBGrid *Grid) {
  // The order of the result is the order of the sheet's columns, so the first entry is read from
  // column 1. Hidden columns are included, while read-only, calculated and lookup fields are left
  // out because they cannot take the values.
  QList<TColumn *> R;
  for (int I = 0; I < Grid->Columns().Count(); ++I) {
    TColumn *C = Grid->Columns().Items(I);
    TField *F = C->Field();
    if (F && !C->ReadOnly() && !F->ReadOnly && F->FieldKind != fkCalculated && F->FieldKind != fkLookup)
      R << C;
  }
  return R;
}

void TK_DkRxDBGridGenelF::ExceldenAktar(TDKRXDBGrid *Grid) {
  // The menu hides the entry in these cases, but the conditions are tested again for other ways of
  // getting here.
  if (!GridReportFactory().CreateExcel)
    return;
  const QList<TColumn *> Cols = ImportColumns(Grid);
  if (Cols.isEmpty()) {
    Info(Tr(QStringLiteral("Aktarılacak alan bulunamadı.")));
    return;
  }
  // ExcelAktarimTamam, run by the panel's OK button, finds its grid here.
  FWorkGrid = Grid;
  ExcelAlanList->clear();
  // The number I + 1 is the sheet column ExcelAktarimTamam will read for that field, so the list
  // shows the user how the sheet must be laid out.
  for (int I = 0; I < Cols.size(); ++I)
    ExcelAlanList->Items().Add(Format(QStringLiteral("%s-) %s"), TDkGenelCmp::GridCollNameBul(I + 1), Cols[I]->Title().Caption()));
  GlobalIniAc();
  EdtExcelDosya->SetText(QString());
  EdtSayfaNo->SetValue(1);
  // File and sheet start afresh each time, while the kind and the title switch come from the last
  // import. Without settings the first kind and "with title row" are used.
  RgExcelTuru->SetItemIndex(GlobalIni ? GlobalIni->ReadInteger(QString(), QStringLiteral("EXCELDEN_AKTARIM_TURU"), 0) : 0);
  ChkBaslik->setChecked(GlobalIni ? GlobalIni->ReadBool(QString(), QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU"), true) : true);
  ShowPanel(PanelExcel, Tr(QStringLiteral("Excel' den Aktar")));
}

// Appends the rows of the chosen sheet to the grid's dataset. It returns true only when all of
// them went in, and the OK button closes the window on that result.
bool TK_DkRxDBGridGenelF::ExcelAktarimTamam() {
  TDKRXDBGrid *Grid = FWorkGrid;
  TDataSet *D = Grid ? Grid->DataSet() : nullptr;
  if (!D || !GridReportFactory().CreateExcel)
    return false;
  // 1. The kind and the title switch are kept.
  GlobalIniAc();
  if (GlobalIni) {
    // The choices are saved before the file is checked, so they are kept even if the import fails.
    // A missing selection, -1, is stored as 0.
    GlobalIni->WriteInteger(QString(), QStringLiteral("EXCELDEN_AKTARIM_TURU"), std::max(0, RgExcelTuru->ItemIndex()));
    GlobalIni->WriteBool(QString(), QStringLiteral("EXCELDEN_AKTARIM_BASLIK_DURUMU"), ChkBaslik->isChecked());
    GlobalIni->UpdateFile();
  }
  // 2. The file must exist.
  const QString File = EdtExcelDosya->Text();
  // A blank name, a missing file and a folder are all refused here.
  if (Trim(File).isEmpty() || !QFileInfo(File).isFile()) {
    Info(Tr(QStringLiteral("Lütfen excel dosyası seçiniz.")), EdtExcelDosya);
    return false;
  }
  const QList<TColumn *> Cols = ImportColumns(Grid);
  std::unique_ptr<TDkExcelBase> Excel(GridReportFactory().CreateExcel(this));
  Excel->FDosyaAdi = File;
  Excel->FSayfaNo = EdtSayfaNo->Value();
  Excel->FExcelTuru = std::max(0, RgExcelTuru->ItemIndex());
  // Declared outside the try block so that the error message can say where the import stopped.
  int Row = 0, Col = 0;
  D->DisableControls();
  try {
    // 3. and 4. One record per sheet row from the first data row.
    Excel->SetActive(true);
    const int Last = Excel->UsedRows();
    // Row numbers start at 1, and a title row moves the first data row to 2. With 5 used rows and
    // a title, rows 2 to 5 give four records.
    for (Row = ChkBaslik->isChecked() ? 2 : 1; Row <= Last; ++Row) {
      D->Append();
      for (Col = 1; Col <= Cols.size(); ++Col) {
        const QString Text = Excel->GetStrValue(Col, Row);
        // Blank cells are skipped, so those fields keep what Append gave them.
        if (!Trim(Text).isEmpty())
          Cols[Col - 1]->Field()->SetText(Text);
      }
      // The inner loop ends one past the last column. Setting Col back makes an error raised by
      // Post name an existing column.
      Col = int(Cols.size());
      D->Post();
    }
  } catch (const Exception &E) {
    // 6. The half-filled record is dropped; the panel stays open.
    if (D->State() == dsInsert || D->State() == dsEdit)
      D->Cancel();
    // Records posted before the error stay in the dataset; just the unfinished one was cancelled.
    D->EnableControls();
    // Opening the spreadsheet may itself have failed, so it is closed only if it is active.
    if (Excel->Active())
      Excel->SetActive(false);
    Info(Tr(QStringLiteral("Programda bir hatayla karşılaşıldı!..")) + LineBreak + E.Message + LineBreak +
         Format(Tr(QStringLiteral("Satır : %d - Sütun : %d")), Row, Col));
    return false;
  }
  // 5. Back to the first record; the spreadsheet closes.
  D->First();
  // Controls come back after the move to the first record, so they show that record straight away.
  D->EnableControls();
  Excel->SetActive(false);
  Info(Tr(QStringLiteral("İşlem tamamlandı.")));
  return true;
}

// ---------------------------------------------------------------------------------------
// The chart reports.

QString TK_DkRxDBGridGenelF::GrfIniFileName(TDKRXDBGrid *Grid) const {
  // One settings file per grid holds its chart reports, for example "Graphics/Form1_Grid1.ini".
  // Asking for the name also creates the folder, so the file can be written at once.
  const QString Dir = (DkGenel() ? DkGenel()->IniDizini() : ProgramFolder()) + QStringLiteral("Graphics/");
  QDir().mkpath(Dir);
  const QString FormName = Grid->Owner() ? Grid->Owner()->Name() : QString();
  return Dir + FormName + QLatin1Char('_') + Grid->Name() + QStringLiteral(".ini");
}

// Gives the identifier a chart definition stores for a field. An origin "STOK.ADI" is used when
// the dataset has a field ADI; if it has none, or the origin is blank, the field name is used.
QString TK_DkRxDBGridGenelF::GrfFieldId(TField *AField) {
  const QString Origin = Trim(AField->Origin);
  if (!Origin.isEmpty()) {
    const qsizetype Dot = Origin.indexOf(QLatin1Char('.'));
    const QString Part = Dot >= 0 ? Origin.mid(Dot + 1) : Origin;
    if (AField->DataSet() && AField->DataSet()->FindField(Part))
      return Origin;
  }
  return AField->FieldName();
}

// Turns an identifier into the caption of its column. Columns with an origin are compared by that,
// others by field name, and the last match wins. Without a match the identifier itself is
// translated.
QString TK_DkRxDBGridGenelF::GrfFieldText(TDKRXDBGrid *Grid, const QString &AId) const {
  QString Text;
  if (Grid)
    for (int I = 0; I < Grid->Columns().Count(); ++I) {
      TColumn *C = Grid->Columns().Items(I);
      TField *F = C->Field();
      if (!F)
        continue;
      const QString Origin = Trim(F->Origin);
      if ((!Origin.isEmpty() && Origin == AId) || (Origin.isEmpty() && F->FieldName() == AId))
        Text = C->Title().Caption();
    }
  return Text.isEmpty() ? Tr(AId) : Text;
}

// Compares through GrfFieldId, so it understands the same identifiers the horizontal field box
// carries. An unknown identifier counts as no date.
bool TK_DkRxDBGridGenelF::GrfIsDateField(const QString &AId) const {
  TDKRXDBGrid *G = FWorkGrid;
  TDataSet *D = G ? G->DataSet() : nullptr;
  if (!D)
    return false;
  for (int I = 0; I < D->Fields().Count(); ++I)
    if (GrfFieldId(D->Fields()[I]) == AId)
      return IsDateField(D->Fields()[I]);
  return false;
}

// The box shows captions and keeps the identifier as item data, which is what gets tested here.
void TK_DkRxDBGridGenelF::GrfYatayAlanChange() {
  const QString Id = CmbYatayAlan->ItemIndex() >= 0 ? CmbYatayAlan->itemData(CmbYatayAlan->ItemIndex()).toString() : QString();
  const bool Date = GrfIsDateField(Id);
  LblAnaliz->SetVisible(Date);
  CmbAnaliz->SetVisible(Date);
  PanelGrfHeader->SetHeight(Date ? 97 : 68);
  // The period falls back to the first line at every change of field, so GrfEditorYukle must set a
  // stored period after calling this.
  CmbAnaliz->SetItemIndex(0);
}

// The caller owns the report object. Null means there is no factory for it, so callers test the
// result.
std::unique_ptr<TDkGridGrfRaporBase> TK_DkRxDBGridGenelF::NewGrfRapor(TDKRXDBGrid *Grid) {
  if (!GridReportFactory().CreateGrfRapor)
    return nullptr;
  std::unique_ptr<TDkGridGrfRaporBase> R(GridReportFactory().CreateGrfRapor(this));
  R->SetComponent(DkGenel(), Grid->DataSet(), GrfIniFileName(Grid), Grid);
  return R;
}

// Copies a report into the editor. The order matters in two places: FWorkGrid is set before rows
// are added because the calculated fields read it, and the period is set after the horizontal
// field.
void TK_DkRxDBGridGenelF::GrfEditorYukle(TDKRXDBGrid *Grid, TDkGridGrfRaporBase *ARapor) {
  FWorkGrid = Grid;
  FGrfRapor = ARapor;
  // Remembers the name the report was saved under, so that GrfRaporTamam can replace that entry
  // after a rename and does not refuse the report's own name.
  FGrfOldName = ARapor->RaporAdi;
  EdtRaporAdi->SetText(ARapor->RaporAdi);
  // The horizontal field: every field that is not calculated; the data fields: the numeric ones.
  CmbYatayAlan->clear();
  GrfAlanList->clear();
  TDataSet *D = Grid->DataSet();
  for (int I = 0; D && I < D->Fields().Count(); ++I) {
    TField *F = D->Fields()[I];
    if (F->FieldKind == fkCalculated)
      continue;
    const QString Id = GrfFieldId(F);
    CmbYatayAlan->addItem(GrfFieldText(Grid, Id), Id);
    if (IsNumericField(F)) {
      GrfAlanList->Items().Add(GrfFieldText(Grid, Id));
      // The identifier travels with the line, since the caption is only display text and cannot be
      // turned back into a field with certainty.
      GrfAlanList->item(GrfAlanList->count() - 1)->setData(Qt::UserRole, Id);
    }
  }
  // A field that is no longer in the dataset gives -1 and leaves nothing selected, which
  // GrfRaporTamam then refuses.
  CmbYatayAlan->SetItemIndex(CmbYatayAlan->findData(ARapor->GroupField.GrupFieldName));
  GrfYatayAlanChange();
  // Follows GrfYatayAlanChange, which resets the box. A stored 3 becomes index 4, "3 Aylık", and
  // values outside -1 to 7 are pulled to the nearest end.
  CmbAnaliz->SetItemIndex(std::clamp(ARapor->AnalizTipi + 1, 0, 8));
  GrfRapor_M->EmptyDataSet();
  GrfRapor_M->DisableControls();
  // The values go in by position, in the order in which BuildGrfEditor added the stored fields.
  for (const TDkGridGrfRaporBase::TVeri &V : ARapor->VerilerList)
    GrfRapor_M->AppendRecord({V.FieldName, V.Islem_Turu, V.Color});
  GrfRapor_M->First();
  GrfRapor_M->EnableControls();
}

void TK_DkRxDBGridGenelF::GrfAlanListAc() {
  const QString Current = GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->AsString();
  // The selection is cleared first, so a row without a field, or with one not in the list, opens
  // with no line marked.
  GrfAlanList->SetItemIndex(-1);
  for (int I = 0; I < GrfAlanList->count(); ++I)
    if (GrfAlanList->item(I)->data(Qt::UserRole).toString() == Current)
      GrfAlanList->SetItemIndex(I);
  const int Col = GridGrfRapor->SelectedIndex();
  const QRect Cell = GridGrfRapor->CellRect(GridGrfRapor->Model()->CurrentRow(), Col);
  GrfAlanList->SetWidth(GridGrfRapor->Columns().Items(std::max(0, Col))->Width());
  // The cell's rectangle is shifted by the viewport's place inside the grid, because the popup is
  // positioned against the grid control as a whole.
  const QPoint O = GridGrfRapor->viewport()->mapTo(GridGrfRapor, QPoint(0, 0));
  DkPopup1->ShowPopupAtCell(GrfAlanList, GridGrfRapor, Cell.translated(O), 0);
}

// Takes the marked line into the current row, called by a double-click or by Enter through
// eventFilter.
void TK_DkRxDBGridGenelF::GrfAlanSec() {
  const int I = GrfAlanList->ItemIndex();
  DkPopup1->ClosePopup();
  if (I < 0)
    return;
  // A row just added is already in insert state; a posted one has to be put into edit state before
  // its field can be changed.
  if (GrfRapor_M->State() != dsInsert && GrfRapor_M->State() != dsEdit)
    GrfRapor_M->Edit();
  GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(GrfAlanList->item(I)->data(Qt::UserRole).toString());
  GrfRapor_M->Post();
}

// Checks the editor's entries and writes the report as one line of the settings file. Every
// refusal returns false before anything is written.
bool TK_DkRxDBGridGenelF::GrfRaporTamam() {
  TDKRXDBGrid *Grid = FWorkGrid;
  TDkGridGrfRaporBase *R = FGrfRapor;
  if (!Grid || !R)
    return false;
  // A row still being edited is posted first, so it is counted and saved with the rest. If
  // BeforePost refuses it, the user has already had the message and the window stays open.
  if (GrfRapor_M->State() == dsInsert || GrfRapor_M->State() == dsEdit) {
    try {
      GrfRapor_M->Post();
    } catch (const EAbort &) {
      return false;
    }
  }
  const QString Eksik = Tr(QStringLiteral("Eksik/Geçersiz bilgi girişi : "));
  const QString Name = Trim(EdtRaporAdi->Text());
  // The name is the definition's key and the start of its value, where "=" and ","
  // separate: a name holding either could not be read back.
  if (Name.isEmpty() || Name.contains(QLatin1Char('=')) || Name.contains(QLatin1Char(','))) {
    Info(Eksik + Tr(LblRaporAdi->Caption()), EdtRaporAdi);
    return false;
  }
  const QString Yatay = CmbYatayAlan->ItemIndex() >= 0 ? CmbYatayAlan->itemData(CmbYatayAlan->ItemIndex()).toString() : QString();
  if (Yatay.isEmpty()) {
    Info(Eksik + Tr(LblYatayAlan->Caption()), CmbYatayAlan);
    return false;
  }
  if (GrfRapor_M->IsEmpty()) {
    Info(Tr(QStringLiteral("En az 1 veri alanı giriniz.")), GridGrfRapor);
    return false;
  }
  // Another saved report of the same name, in any letter case, is refused.
  const QString Upper = AnsiUpperCase(Name);
  for (int I = 0; I < R->RaporlarList.Count(); ++I) {
    const QString Other = R->RaporlarList[I];
    // The report's own old name is let through, so "Stok" can be saved again or as "STOK", while a
    // report called "Aylar" cannot be renamed to "stok".
    if (AnsiUpperCase(Other) == Upper && AnsiUpperCase(Other) != AnsiUpperCase(FGrfOldName)) {
      Info(Tr(QStringLiteral("Bu isimde bir rapor mevcut.")) + LineBreak + Tr(QStringLiteral("Lütfen rapor adını değiştirin.")),
           EdtRaporAdi);
      return false;
    }
  }
  // The data list: "field=kind=colour," per row.
  QString Veriler;
  GrfRapor_M->DisableControls();
  for (GrfRapor_M->First(); !GrfRapor_M->Eof(); GrfRapor_M->Next())
    Veriler += Format(QStringLiteral("%s=%d=%d"), GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->AsString(),
                      GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger(),
                      GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsInteger()) +
               QLatin1Char(',');
  GrfRapor_M->EnableControls();
  // The period counts only when its box is shown, which is the case for a date field; otherwise -1
  // is stored. isVisibleTo asks relative to the header, so the answer does not depend on the
  // window being on the screen.
  const int Analiz = CmbAnaliz->isVisibleTo(PanelGrfHeader) ? CmbAnaliz->ItemIndex() - 1 : -1;
  // Name "Stok", field ADI and one row MIKTAR, sum, colour 255, without a period, give
  // "Stok=ADI,MIKTAR=1=255,,[ANALIZGUN]=-1". The double comma arises because each data row already
  // ends in one.
  const QString Value =
      Format(QStringLiteral("%s=%s,%s,%s=%s"), Name, Yatay, Veriler, QStringLiteral("[ANALIZGUN]"), IntToStr(Analiz));
  const QString File = R->FIniFilename.isEmpty() ? GrfIniFileName(Grid) : R->FIniFilename;
  TMemIniFile Ini(File);
  // The old entry is removed before the new one is written, so a renamed report does not remain
  // under both names. A new report has no old name to remove.
  if (!FGrfOldName.isEmpty())
    Ini.DeleteKey(QString(), FGrfOldName);
  Ini.WriteString(QString(), Name, Value);
  // The settings are held in memory, and nothing reaches the disk until this call.
  Ini.UpdateFile();
  R->RaporAdi = Name;
  FGrfOldName = Name;
  return true;
}

// Lets the user pick a saved report and returns its name. An empty string means no choice: nothing
// saved, cancelled, or OK without a selection among several.
QString TK_DkRxDBGridGenelF::GrfRaporSec(TDkGridGrfRaporBase *ARapor) {
  TStringList Names;
  ARapor->RaporStringsYukle(&Names);
  if (Names.Count() == 0) {
    Info(Tr(QStringLiteral("Kayıtlı grafik rapor yok")));
    return QString();
  }
  // A local panel that owns its controls, so they go with it at the end. This, and the reference
  // the double-click handler holds, require ShowPanel to return only after the window has closed.
  TPanel Panel(nullptr);
  Panel.SetBounds(0, 0, 260, 260);
  auto *List = Place<TListBox>(&Panel, &Panel, 4, 4, 252, 220);
  List->SetName(QStringLiteral("GrfRaporList"));
  for (int I = 0; I < Names.Count(); ++I)
    List->Items().Add(Names[I]);
  auto *Ok = PlaceButton(&Panel, &Panel, Tr(QStringLiteral("Tamam")), 70, 230);
  Ok->SetModalResult(mrOk);
  List->OnDblClick = [&Panel](TObject *) { CloseWindowOf(&Panel, mrOk); };
  auto *Cancel = PlaceButton(&Panel, &Panel, Tr(QStringLiteral("Vazgeç")), 166, 230);
  Cancel->SetModalResult(mrCancel);
  if (ShowPanel(&Panel, Tr(QStringLiteral("Grafik Raporu"))) != mrOk)
    return QString();
  if (List->ItemIndex() >= 0)
    return List->item(List->ItemIndex())->text();
  // With a single report, OK needs no selection.
  return List->count() == 1 ? List->item(0)->text() : QString();
}

// The window's result is not needed, since GrfRaporTamam has already saved by the time it closes.
// The pointer is cleared afterwards because the caller owns the report and will delete it.
void TK_DkRxDBGridGenelF::GrfRaporDuzenle(TDKRXDBGrid *Grid, TDkGridGrfRaporBase *ARapor) {
  GrfEditorYukle(Grid, ARapor);
  ShowPanel(PanelGrfRapor, Tr(QStringLiteral("Grafik Rapor Tasarımı")));
  FGrfRapor = nullptr;
}

// The common path of preview, design and delete: the menu's grid, a fresh report object, the
// user's choice, then the action. The object lives until this method returns, so an action must
// not keep it.
void TK_DkRxDBGridGenelF::WithSavedGrfRapor(
    const std::function<void(TDKRXDBGrid *, TDkGridGrfRaporBase *, const QString &)> &ARun) {
  TDKRXDBGrid *G = GetDkRxDbGrid();
  std::unique_ptr<TDkGridGrfRaporBase> R = G ? NewGrfRapor(G) : nullptr;
  if (!R)
    return;
  const QString Name = GrfRaporSec(R.get());
  if (!Name.isEmpty())
    ARun(G, R.get(), Name);
}

void TK_DkRxDBGridGenelF::GrafikRaporOnizleme() {
  WithSavedGrfRapor([](TDKRXDBGrid *, TDkGridGrfRaporBase *R, const QString &AName) {
    // The definition has to be loaded before the preview, as the new object knows just its grid
    // and settings file.
    R->IniFileYukle(AName);
    R->Onizleme(nullptr);
  });
}

// Opens the editor on a fresh report object without loading a saved definition.
void TK_DkRxDBGridGenelF::GrafikRaporYeni() {
  TDKRXDBGrid *G = GetDkRxDbGrid();
  std::unique_ptr<TDkGridGrfRaporBase> R = G ? NewGrfRapor(G) : nullptr;
  if (R)
    GrfRaporDuzenle(G, R.get());
}

void TK_DkRxDBGridGenelF::GrafikRaporTasarla() {
  WithSavedGrfRapor([this](TDKRXDBGrid *G, TDkGridGrfRaporBase *R, const QString &AName) {
    // Loaded first, because GrfEditorYukle copies name, fields and period from the report object
    // into the editor.
    R->IniFileYukle(AName);
    GrfRaporDuzenle(G, R);
  });
}

void TK_DkRxDBGridGenelF::GrafikRaporSil() {
  WithSavedGrfRapor([this](TDKRXDBGrid *, TDkGridGrfRaporBase *R, const QString &AName) {
    // Deletion needs a clear yes, so without a general component to ask the question nothing is
    // deleted.
    if (DkGenel() && DkGenel()->MesajYESNO(Tr(QStringLiteral("Grafik raporu silinecek.")) + LineBreak +
                                               Tr(QStringLiteral("Devam etmek istiyor musunuz?")),
                                           0, 0) == mrYes)
      R->RaporSil(AName);
  });
}

// ---------------------------------------------------------------------------------------
// The developer field list.

void TK_DkRxDBGridGenelF::AlanAl(TDKRXDBGrid *Grid) {
  TDataSet *D = Grid->DataSet();
  if (!D)
    return;
  QString Grup, GrupDisplay, DataSetAdi, DataSetDisplay;
  // The questions are asked in turn, and the first one cancelled ends the method before anything
  // is written.
  if (!InputQuery(QString(), QStringLiteral("Grup Adı"), Grup) ||
      !InputQuery(QString(), QStringLiteral("Grup Adı Display"), GrupDisplay) ||
      !InputQuery(QString(), QStringLiteral("DataSet Adı"), DataSetAdi) ||
      !InputQuery(QString(), QStringLiteral("DataSet Adı Display"), DataSetDisplay))
    return;
  // The file name is the fourth answer alone: no folder of its own.
  const QString Name = QFileInfo(DataSetDisplay).fileName();
  // An answer ending in a slash leaves no file name, and the two folder names made of dots cannot
  // be files either.
  if (Name.isEmpty() || Name == QLatin1String("..") || Name == QLatin1String("."))
    return;
  QString Text;
  for (int I = 0; I < D->Fields().Count(); ++I) {
    TField *F = D->Fields()[I];
    // A field without a column in the grid is still listed, with an empty caption.
    TColumn *C = Grid->Columns().ColumnByFieldName(F->FieldName());
    const QString Caption = C ? C->Title().Caption() : QString();
    // Only the first line carries the two display names; later lines leave their places empty so
    // the positions stay the same. Each value is followed by a bar, as in "G|Grup|D|Data|ID|No|"
    // and then "G||D||ADI|Ad|".
    const QStringList Values = I == 0 ? QStringList{Grup, GrupDisplay, DataSetAdi, DataSetDisplay, F->FieldName(), Caption}
                                      : QStringList{Grup, QString(), DataSetAdi, QString(), F->FieldName(), Caption};
    for (const QString &V : Values)
      Text += V + QLatin1Char('|');
    Text += QStringLiteral("\r\n");
  }
  WriteTextFile((DkGenel() ? DkGenel()->ProgramDizini() : ProgramFolder()) + Name + QStringLiteral(".txt"), Text,
                TEncoding::UTF8);
}
