/*
 * Edits or picks from the list of report files kept for one slot. Prepare loads the slot into
 * FRows and FDefaultRow, Fill redraws the list from them, the row buttons change them in memory,
 * and Kaydet alone writes them to disk. FDkRaporComponent has to be set before Prepare, which uses
 * it for translation and the database button. In choice mode the editing panels are hidden and Sec
 * returns the picked path in FReportSelected. Adding and editing share one panel, lent to a
 * temporary modal form.
 */
#include "dklib/dkrapor/RaporSecU.h"

#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporPrintersU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// The word shown for "no printer or copy count set". Rows store an empty string for it, and Fill
// and Take convert between the two.
const QString CVarsayilan = QStringLiteral("Varsayılan");
const QString CFilter = QStringLiteral(
    "Desteklenen Rapor Dosyaları (*.dkrp,*.doc,*.odt) (*.dkrp *.doc *.odt *.prn);;DOLMATEK Rapor Dosyasi (*.dkrp) "
    "(*.dkrp);;Microsoft Word Dosyası (*.doc) (*.doc);;OpenOffice Writer Dosyası(*.odt) (*.odt);;Barkod Yazıcı "
    "Dosyası (*.prn) (*.prn)");

// Owner and parent are separate: the form owns the controls, while a panel can be the parent, and
// the position is relative to that parent. The argument T_ has its underscore because T is the
// type.
template <class T> T *Make(TComponent *AOwner, QWidget *AParent, const char *AName, int L, int T_, int W, int H) {
  auto *C = new T(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetBounds(L, T_, W, H);
  return C;
}

TButton *Button(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int L, int T,
                int W = 100) {
  auto *B = Make<TButton>(AOwner, AParent, AName, L, T, W, 25);
  B->SetCaption(ACaption);
  return B;
}

TLabel *Etiket(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &AText, int L, int T) {
  auto *Lb = Make<TLabel>(AOwner, AParent, AName, L, T, 120, 16);
  Lb->SetCaption(AText);
  return Lb;
}
} // namespace

TRaporSecF::TRaporSecF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("RaporSecF"));
  SetPosition(poScreenCenter);
  resize(640, 360);

  // The action buttons on the right.
  PnlButtons = Make<TPanel>(this, this, "PnlButtons", 530, 0, 110, 310);
  BtnEkle = Button(this, PnlButtons, "BtnEkle", QStringLiteral("Ekle"), 5, 10);
  BtnDuzenle = Button(this, PnlButtons, "BtnDuzenle", QStringLiteral("Düzenle"), 5, 40);
  BtnSil = Button(this, PnlButtons, "BtnSil", QStringLiteral("Sil"), 5, 70);
  BtnVarsayilan = Button(this, PnlButtons, "BtnVarsayilan", QStringLiteral("Varsayılan Yap"), 5, 100);
  BtnTasarla = Button(this, PnlButtons, "BtnTasarla", QStringLiteral("Tasarla"), 5, 130);
  BtnYeni = new QToolButton(PnlButtons);
  BtnYeni->setObjectName(QStringLiteral("BtnYeni"));
  BtnYeni->setText(QStringLiteral("Yeni"));
  BtnYeni->setGeometry(5, 160, 100, 25);
  BtnYeni->setPopupMode(QToolButton::MenuButtonPopup);
  auto *Menu = new QMenu(BtnYeni);
  Menu->addAction(QStringLiteral("Yeni Dolmatek Raporu"), this, [this] { Yeni(0); });
  Menu->addAction(QStringLiteral("Yeni Microsoft Word Tabanlı Rapor (Beta)"), this, [this] { Yeni(1); });
  Menu->addAction(QStringLiteral("Yeni Open Office Writer Tabanlı Rapor (Beta)"), this, [this] { Yeni(2); });
  BtnYeni->setMenu(Menu);
  // A click on the button itself starts the first kind; the arrow beside it opens the menu with
  // all three.
  connect(BtnYeni, &QToolButton::clicked, this, [this] { Yeni(0); });

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setGeometry(5, 5, 520, 300);
  ListView1->setColumnCount(4);
  ListView1->setHeaderLabels({QStringLiteral("Açıklama"), QStringLiteral("Rapor dosyası"), QStringLiteral("Yazıcı"),
                              QStringLiteral("Kopya")});
  ListView1->setRootIsDecorated(false);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->header()->resizeSection(0, 140);
  ListView1->header()->resizeSection(1, 220);
  // FChoice is read at the moment of the double click, so the value Prepare sets later than this
  // connection still counts.
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (FChoice)
      Sec();
    else
      Duzenle();
  });

  PnlBottom = Make<TPanel>(this, this, "PnlBottom", 0, 310, 640, 50);
  ChkGoster = Make<TCheckBox>(this, PnlBottom, "ChkGoster", 8, 14, 420, 20);
  ChkGoster->SetCaption(QStringLiteral("Yazdırmadan Önce Rapor Seçeneklerini Bana Göster"));
  BtnKaydet = Button(this, PnlBottom, "BtnKaydet", QStringLiteral("Kaydet"), 430, 12);
  BtnKapat = Button(this, PnlBottom, "BtnKapat", QStringLiteral("Kapat"), 535, 12);
  BtnKapat->SetCancel(true);
  BtnKapat->SetModalResult(mrCancel);
  // Sits on the form and not on PnlBottom, because choice mode hides that panel and needs this
  // button.
  BtnTamam = Button(this, this, "BtnTamam", QStringLiteral("Tamam"), 535, 322);
  BtnTamam->Hide();

  BtnEkle->OnClick = [this](TObject *) { Ekle(); };
  BtnDuzenle->OnClick = [this](TObject *) { Duzenle(); };
  BtnSil->OnClick = [this](TObject *) { Sil(); };
  BtnVarsayilan->OnClick = [this](TObject *) { VarsayilanYap(); };
  BtnTasarla->OnClick = [this](TObject *) { Tasarla(); };
  BtnKaydet->OnClick = [this](TObject *) { Kaydet(); };
  BtnTamam->OnClick = [this](TObject *) { Sec(); };

  // The edit panel (hidden until a window takes it).
  PnlEdit = Make<TPanel>(this, this, "PnlEdit", 0, 0, 430, 300);
  // The panel lives hidden on this form and is shown only inside the form that RunEditPanel makes.
  PnlEdit->Hide();
  Etiket(this, PnlEdit, "LblAciklama", QStringLiteral("Rapor Açıklama"), 10, 14);
  EdtAciklama = Make<TEdit>(this, PnlEdit, "EdtAciklama", 130, 10, 280, 22);
  Etiket(this, PnlEdit, "LblDosya", QStringLiteral("Rapor Dosyası"), 10, 44);
  EdtDosya = Make<TEdit>(this, PnlEdit, "EdtDosya", 130, 40, 250, 22);
  BtnDosyaSec = Button(this, PnlEdit, "BtnDosyaSec", QStringLiteral("..."), 384, 39, 26);
  Etiket(this, PnlEdit, "LblYazici", QStringLiteral("Yazıcı"), 10, 74);
  CmbYazici = Make<TComboBox>(this, PnlEdit, "CmbYazici", 130, 70, 280, 22);
  Etiket(this, PnlEdit, "LblKopya", QStringLiteral("Kopya Sayısı"), 10, 104);
  CmbKopya = Make<TComboBox>(this, PnlEdit, "CmbKopya", 130, 100, 100, 22);
  CmbKopya->SetStyle(csDropDownList);
  // With the default word at index 0, a copy count has the same index as its number, 1 to 50.
  CmbKopya->Items().Add(CVarsayilan);
  for (int I = 1; I <= 50; ++I)
    CmbKopya->Items().Add(QString::number(I));
  PnlEtiket = Make<TPanel>(this, PnlEdit, "PnlEtiket", 0, 130, 430, 110);
  Etiket(this, PnlEtiket, "LblEtiketTablo", QStringLiteral("Etiket Tablosu"), 10, 8);
  EdtEtiketTablo = Make<TEdit>(this, PnlEtiket, "EdtEtiketTablo", 130, 4, 280, 22);
  Etiket(this, PnlEtiket, "LblEtiketAdet", QStringLiteral("Etiket Adet Alanı"), 10, 38);
  EdtEtiketAdet = Make<TEdit>(this, PnlEtiket, "EdtEtiketAdet", 130, 34, 280, 22);
  auto *Help = Make<TLabel>(this, PnlEtiket, "LblEtiketYardim", 10, 62, 410, 40);
  Help->SetCaption(QStringLiteral("Etiket adedi için etiket tablosundaki bir alan (örneğin MIKTARI_2) ya da sabit bir "
                                  "sayı yazılabilir."));
  Help->setWordWrap(true);
  // A hidden edit that carries a row's DataGrup through the panel, so editing a row doesn't lose
  // it.
  EdtEtiketGrup = Make<TEdit>(this, PnlEtiket, "EdtEtiketGrup", 0, 0, 10, 10);
  EdtEtiketGrup->Hide();
  BtnVeritabani = Button(this, PnlEdit, "BtnVeritabani", QStringLiteral("Veritabanından Seç"), 10, 260, 130);
  BtnEditTamam = Button(this, PnlEdit, "BtnEditTamam", QStringLiteral("Tamam"), 230, 260);
  BtnEditKapat = Button(this, PnlEdit, "BtnEditKapat", QStringLiteral("Kapat"), 325, 260);
  BtnEditKapat->SetCancel(true);
  BtnEditKapat->SetModalResult(mrCancel);

  BtnDosyaSec->OnClick = [this](TObject *) {
    const QString F = OpenFileName(this, QString(), EdtDosya->Text(), CFilter);
    // A cancelled file dialog gives an empty name, and the path already entered is kept.
    if (!F.isEmpty())
      EdtDosya->SetText(F);
    UpdateEtiketPanel();
  };
  // The button has no modal result of its own, so a path that fails the check leaves the panel
  // open for correction. Paths with "database:" in them skip the check, as they don't name a file
  // on disk.
  BtnEditTamam->OnClick = [this](TObject *) {
    const QString F = EdtDosya->Text();
    if (!F.contains(QStringLiteral("database:")) && !QFileInfo::exists(F)) {
      MessageBox(Tr(QStringLiteral("Rapor dosyası bulunamadı")), Caption(), MB_ICONWARNING);
      return;
    }
    // FEditForm is set only while the panel is lent out; the result goes to that form and not to
    // this one.
    if (FEditForm)
      FEditForm->SetModalResult(mrOk);
  };
  BtnVeritabani->OnClick = [this](TObject *) {
    if (!FDkRaporComponent || !FDkRaporComponent->DkDBDosya)
      return;
    TDkDBResDosya *D = FDkRaporComponent->DkDBDosya;
    // Cleared first, so that an earlier selection isn't taken for a new one when the user picks
    // nothing.
    D->SecilenDosya.clear();
    D->ExecuteKayitForm(Tr(QStringLiteral("Veritabanında kayıtlı dizayn dosyaları")),
                        FDkRaporComponent->DkDbDosyaProgramTanimi, 1, true, true, true);
    // The prefix marks the path as a database entry, which the check behind BtnEditTamam looks
    // for.
    if (!D->SecilenDosya.isEmpty())
      EdtDosya->SetText(QStringLiteral("database:") + D->SecilenDosya);
  };
}

TRaporSecF::~TRaporSecF() { Destroying(); }

// Gives the text back untranslated when there is no component or it has no DkGenel.
QString TRaporSecF::Tr(const QString &AText) const {
  return FDkRaporComponent && FDkRaporComponent->DkGenel ? FDkRaporComponent->DkGenel->_(AText) : AText;
}

// Sets the form up for one use and has to run before it is shown. AChoice selects picking instead
// of editing; ATasarim allows the design and new-report buttons and picking from the database.
void TRaporSecF::Prepare(const QString &AFileName, const QString &AVarsayilan, bool AChoice, bool ATasarim) {
  FFileName = AFileName;
  FVarsayilan = AVarsayilan;
  FChoice = AChoice;
  FReportSelected.clear();
  if (Application && Application->MainForm())
    SetCaption(Application->MainForm()->windowTitle());
  // Replaces the main form's title in choice mode, and comes before the translation below so that
  // it runs with this caption in place.
  if (AChoice)
    SetCaption(QStringLiteral("Rapor Seciniz"));
  if (FDkRaporComponent && FDkRaporComponent->DkGenel)
    FDkRaporComponent->DkGenel->ControlDilYukle(this);
  const bool HasDb = FDkRaporComponent && FDkRaporComponent->DkDBDosya;
  BtnVeritabani->SetVisible(HasDb);
  // Without design rights the database button stays visible but disabled; without a database it
  // isn't shown.
  BtnVeritabani->SetEnabled(HasDb && ATasarim);
  BtnTasarla->SetEnabled(ATasarim);
  BtnYeni->setEnabled(ATasarim);
  PnlBottom->SetVisible(!AChoice);
  PnlButtons->SetVisible(!AChoice);
  BtnTamam->SetVisible(AChoice);
  BtnTamam->SetDefault(AChoice);
  // Lets the list take the room of the hidden button panel.
  if (AChoice)
    ListView1->setGeometry(5, 5, 630, 310);

  const TDkRaporSlot S = TDkRaporSlot::Load(AFileName);
  ChkGoster->SetChecked(S.ShowOptions());
  int Def = 0;
  // Rows also reports, through Def, which row is the default one; FDefaultRow keeps it as an index
  // into FRows.
  FRows = S.Rows(AVarsayilan, &Def);
  FDefaultRow = Def;
  Fill();
  if (!FRows.isEmpty() && ListView1->topLevelItemCount() > 0)
    ListView1->setCurrentItem(ListView1->topLevelItem(0));
  if (AChoice)
    ListView1->setFocus();
}

// Rebuilds the list from FRows in the same order, so a list index is also an FRows index. The
// other methods depend on this, and each change to FRows or FDefaultRow needs a Fill after it.
void TRaporSecF::Fill() {
  // Read before clear, which drops the current item.
  const int Current = SelectedRow();
  ListView1->clear();
  const QIcon Check = style()->standardIcon(QStyle::SP_DialogApplyButton);
  for (int I = 0; I < FRows.size(); ++I) {
    const TDkRaporSlotRow &R = FRows[I];
    auto *Item = new QTreeWidgetItem(ListView1, {R.Caption, R.Path, R.Printer.isEmpty() ? CVarsayilan : R.Printer,
                                                 R.Copies.isEmpty() ? CVarsayilan : R.Copies});
    if (I == FDefaultRow)
      Item->setIcon(0, Check);
  }
  // The selection returns by position, not by content: after row 2 of five is deleted, the former
  // row 3 is selected. A position past the end is ignored.
  if (Current >= 0 && Current < ListView1->topLevelItemCount())
    ListView1->setCurrentItem(ListView1->topLevelItem(Current));
}

// Gives -1 when no row is current, which the callers test before indexing FRows.
int TRaporSecF::SelectedRow() const {
  QTreeWidgetItem *I = ListView1->currentItem();
  return I ? ListView1->indexOfTopLevelItem(I) : -1;
}

void TRaporSecF::UpdateEtiketPanel() {
  const QString F = EdtDosya->Text();
  // Label fields show only for a printer file that exists on disk. The suffix is compared in lower
  // case, so "ETIKET.PRN" counts too, while a "database:" path that isn't also a file does not.
  PnlEtiket->SetVisible(QFileInfo(F).suffix().toLower() == QStringLiteral("prn") && QFileInfo::exists(F));
}

// Runs the shared panel as a modal dialog and tells whether it ended with OK. The caller fills the
// edits before and reads them after. For the top row the caption and path are locked, leaving
// printer, copies and label fields to edit.
bool TRaporSecF::RunEditPanel(const QString &ATitle, bool ATopRow) {
  EdtAciklama->SetEnabled(!ATopRow);
  EdtDosya->SetEnabled(!ATopRow);
  BtnDosyaSec->SetEnabled(!ATopRow);
  UpdateEtiketPanel();
  TForm Host(nullptr);
  Host.SetName(QStringLiteral("PanelF"));
  Host.SetCaption(Tr(ATitle));
  Host.SetBorderStyle(bsDialog);
  Host.SetPosition(poScreenCenter);
  Host.resize(PnlEdit->width(), PnlEdit->height());
  PnlEdit->SetParent(&Host);
  PnlEdit->move(0, 0);
  // Needed because the panel starts hidden and Qt hides a widget when its parent changes.
  PnlEdit->Show();
  FEditForm = &Host;
  const TModalResult R = Host.ShowModal();
  FEditForm = nullptr;
  PnlEdit->Hide();
  // The panel must come back before Host goes out of scope, since a Qt widget deletes its children
  // and would take the panel and its edits with it.
  PnlEdit->SetParent(this);
  return R == mrOk;
}

namespace {
// Copies the fields that can be edited on any row, top row included. Caption and path are left to
// the callers, because the top row keeps its own.
void Take(TRaporSecF *F, TDkRaporSlotRow &R) {
  const QString P = F->CmbYazici->Text().trimmed();
  R.Printer = P.isEmpty() || P == CVarsayilan ? QString() : P;
  // Index 0 is the default word and -1 means nothing selected; both are stored as empty.
  R.Copies = F->CmbKopya->ItemIndex() <= 0 ? QString() : F->CmbKopya->Text();
  R.DataGrup = F->EdtEtiketGrup->Text();
  R.DataTable = F->EdtEtiketTablo->Text();
  R.DataField = F->EdtEtiketAdet->Text();
}

// The list is rebuilt at each opening of the panel, so it follows the printers present at that
// time. The default word comes first, at index 0.
void FillPrinters(TComboBox *ACombo) {
  ACombo->Items().Clear();
  ACombo->Items().Add(CVarsayilan);
  for (const QString &P : DkRaporPrinterNames())
    ACombo->Items().Add(P);
}
} // namespace

// Empties all the edits first, because the panel still holds the values of its last use. The row
// is created only after OK, so a cancel leaves FRows alone.
void TRaporSecF::Ekle() {
  EdtAciklama->SetText(QString());
  EdtDosya->SetText(QString());
  FillPrinters(CmbYazici);
  CmbYazici->SetItemIndex(0);
  CmbKopya->SetItemIndex(0);
  EdtEtiketGrup->SetText(QString());
  EdtEtiketTablo->SetText(QString());
  EdtEtiketAdet->SetText(QString());
  if (!RunEditPanel(QStringLiteral("Rapor Ekle"), false))
    return;
  TDkRaporSlotRow R;
  R.Caption = EdtAciklama->Text();
  R.Path = EdtDosya->Text();
  Take(this, R);
  FRows.append(R);
  Fill();
  // Fill restores the earlier selection, so the new row, last in the list, is selected explicitly.
  ListView1->setCurrentItem(ListView1->topLevelItem(int(FRows.size()) - 1));
}

void TRaporSecF::Duzenle() {
  const int Row = SelectedRow();
  if (Row < 0)
    return;
  // R refers into FRows, so rows must not be added or removed while the panel is open.
  TDkRaporSlotRow &R = FRows[Row];
  EdtAciklama->SetText(R.Caption);
  EdtDosya->SetText(R.Path);
  FillPrinters(CmbYazici);
  const int P = CmbYazici->Items().IndexOf(R.Printer);
  // An empty printer, or one not in the current list, shows as index 0, the default word. The copy
  // count below follows the same rule.
  CmbYazici->SetItemIndex(R.Printer.isEmpty() || P < 0 ? 0 : P);
  const int C = CmbKopya->Items().IndexOf(R.Copies);
  CmbKopya->SetItemIndex(R.Copies.isEmpty() || C < 0 ? 0 : C);
  EdtEtiketGrup->SetText(R.DataGrup);
  EdtEtiketTablo->SetText(R.DataTable);
  EdtEtiketAdet->SetText(R.DataField);
  if (!RunEditPanel(QStringLiteral("Rapor Düzenle"), Row == 0))
    return;
  // The top row's caption and path were locked in the panel and are not written back.
  if (Row != 0) {
    R.Caption = EdtAciklama->Text();
    R.Path = EdtDosya->Text();
  }
  Take(this, R);
  Fill();
}

void TRaporSecF::Sil() {
  const int Row = SelectedRow();
  // Covers both no selection (-1) and the top row (0), which can't be deleted.
  if (Row <= 0)
    return;
  FRows.removeAt(Row);
  // Keeps FDefaultRow on the same report after the rows move up. With default 3, deleting row 1
  // makes it 2, deleting row 4 leaves it at 3, and deleting row 3 itself passes the default to the
  // top row.
  if (FDefaultRow == Row)
    FDefaultRow = 0;
  else if (FDefaultRow > Row)
    --FDefaultRow;
  Fill();
}

void TRaporSecF::VarsayilanYap() {
  const int Row = SelectedRow();
  if (Row < 0)
    return;
  // Only the index changes; the rows keep their order and Fill moves the check mark.
  FDefaultRow = Row;
  Fill();
}

void TRaporSecF::Tasarla() {
  const int Row = SelectedRow();
  // Opens the designer on the path in memory, so a row that hasn't been saved yet can be designed
  // too.
  if (Row >= 0 && FDkRaporComponent)
    FDkRaporComponent->Dizayn(FRows[Row].Path);
}

// AKind indexes both arrays and has to be 0, 1 or 2, in the order of the menu entries made in the
// constructor.
void TRaporSecF::Yeni(int AKind) {
  static const char *const Captions[] = {"Yeni Dolmatek Raporu", "Yeni MS-Word Raporu", "Yeni OO-Writer Raporu"};
  static const char *const Exts[] = {"~1~.dkrp", "~1~.doc", "~1~.odt"};
  QString Name = Tr(QStringLiteral("Yeni"));
  if (!InputQuery(Tr(QString::fromUtf8(Captions[AKind])), Tr(QStringLiteral("Dosya Adı")), Name))
    return;
  // New files go beside the default report, or beside the program when no default path was given.
  const QString Folder = FVarsayilan.trimmed().isEmpty()
                             ? QFileInfo(QCoreApplication::applicationFilePath()).path()
                             : QFileInfo(FVarsayilan).path();
  // The name "Fatura" with AKind 0 becomes "Fatura~1~.dkrp" in that folder.
  const QString File = Folder + QLatin1Char('/') + Name + QLatin1String(Exts[AKind]);
  // Opens the designer on the new path without adding a row to FRows; listing the report takes a
  // separate Ekle.
  if (FDkRaporComponent)
    FDkRaporComponent->Dizayn(File);
}

// Writes all rows, the default index and the check box in one go. When that fails the form stays
// open with its changes, so the user can try again; closing any other way drops them.
void TRaporSecF::Kaydet() {
  if (!SaveDkRaporSlot(FFileName, FRows, FDefaultRow, ChkGoster->Checked()))
    MessageBox(QStringLiteral("Cannot create file \"%1\".").arg(FFileName), Caption(), MB_ICONERROR);
  else
    SetModalResult(mrOk);
}

void TRaporSecF::Sec() {
  const int Row = SelectedRow();
  if (Row < 0)
    return;
  // Filled only here after Prepare has cleared it, so it stays empty when the user cancels.
  FReportSelected = FRows[Row].Path;
  SetModalResult(mrOk);
}

// Handles Escape on the form itself, so it cancels in choice mode too, where BtnKapat is hidden
// with its panel.
void TRaporSecF::keyPressEvent(QKeyEvent *AEvent) {
  if (AEvent->key() == Qt::Key_Escape) {
    SetModalResult(mrCancel);
    return;
  }
  TForm::keyPressEvent(AEvent);
}
