/*
 * Shows a window with the report's groups, data sets and fields in three linked grids, and copies
 * keys such as [TABLE.FIELD] for pasting into a word processor template. DkWordFieldPicker makes
 * or reuses the one form, has it fill three memory tables from the report's field list, opens the
 * template and shows the form. The current row of RxGrup filters RxTable, and both filter RxT; the
 * scroll handlers renew these filters. FLoading keeps the handlers quiet while the tables are
 * filled.
 */
#include "dklib/dkrapor/template/ExDkRaporDesignUnit.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/DkRaporU.h"
#include "dklib/dkrapor/RaporSecU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Shell.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor sets this and the destructor clears it, so null means that no picker is open.
TExDkRaporDesign_F *ExDkRaporDesign_F = nullptr;

namespace {

// Returns an open, empty table owned by AOwner. The field definitions must be added before
// CreateDataSet, which builds the table from them. Each field is a string of size 50.
TADMemTable *ExDkPickerTable(TComponent *AOwner, const QString &AName, const QStringList &AFields) {
  auto *T = new TADMemTable(AOwner);
  T->SetName(AName);
  for (const QString &F : AFields)
    T->FieldDefs().Add(F, ftString, 50);
  T->CreateDataSet();
  return T;
}

// A width of 0 leaves the grid's own default width.
void ExDkPickerColumn(TDBGrid *AGrid, const QString &AField, const QString &ATitle, int AWidth) {
  TColumn *C = AGrid->Columns().Add();
  C->SetFieldName(AField);
  C->Title().SetCaption(ATitle);
  if (AWidth > 0)
    C->SetWidth(AWidth);
  C->SetReadOnly(true);
}

QString ExDkPickerValue(TDataSet *D, const char *AField) {
  return D->FieldByName(QString::fromLatin1(AField))->AsString();
}

} // namespace

// The key form described here is the one KeyText writes: a bracket, an optional mark, the data
// set, a dot and the field. A change there needs its match in these lines.
QStringList DkWordPickerHelpLines() {
  const QString B = QString(QChar(7));
  return {QString(),
          B + QStringLiteral(" Anahtar Deseni"),
          QStringLiteral("   Anahtarlar [ ] arasına aşağıdaki gibi yazılır. (~ yerine desen işareti konulur.)"),
          QString(),
          QStringLiteral("      [TABLOADI.ALANADI] veya"),
          QStringLiteral("      [~TABLOADI.ALANADI] veya"),
          QStringLiteral("      [~TABLOADI.*]"),
          QStringLiteral("      [~TABLOADI.ALANADI1,ALANADI2,ALANADI3]"),
          QString(),
          B + QStringLiteral(" Desen İşaretleri"),
          QStringLiteral("   Kayıt desenleri tablo olarak çıktı üretmek amacıyla kullanılır. Desen"),
          QStringLiteral("   içeren anahtar başlangıç hücresine (sütüna/kolona) yazılır."),
          QString(),
          QStringLiteral("   ~ işaretinin olduğu yere aşağıdaki desenlerden biri yazılabilir."),
          QString(),
          QStringLiteral("   @ Satır tekrarı işareti. Bulunduğu satırdan itibaren tüm satırları tekrarlar,"),
          QStringLiteral("      geçerli tablonun tüm kayıtlarını listeler."),
          QString(),
          QStringLiteral("   # Detay tablo işareti. @ ile birlikte kullanılır. Ana tabloya bağlı detay tablo"),
          QStringLiteral("      kayıtlarının tümünü listeler."),
          QString(),
          QStringLiteral("   $  TABLOADI ile verilen tablonun tüm kayıtlarını listeler."),
          QString(),
          QStringLiteral("   { } Sayfa Sonuna Ekle işareti. {} arasındakini tüm döküm bittikten sonra"),
          QStringLiteral("      en son sayfaya ekler. (Open Office Writer ile kullanılır.)"),
          QString(),
          QStringLiteral("   & Sayfa Sonuna Ekle işareti. & işaretinden sonraki bölümü döküm bittikten"),
          QStringLiteral("      sonra en son sayfaya ekler. (MS-Word ile kullanılır.)")};
}

// Builds in a fixed order: tables, filters, data sources, grids, buttons, and the scroll handlers
// last, so that none of them runs on a half-built form.
TExDkRaporDesign_F::TExDkRaporDesign_F(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("ExDkRaporDesign_F"));
  SetCaption(QStringLiteral("Rapor Tasarımı - Veri Tabanı, Tablo ve Alan Seçimi"));
  // Its own taskbar button, the desktop as its parent, system menu and minimise only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The form starts on top, which is why btnStayOnTop is hidden below and btnNormal is not.
  SetFormStyle(fsStayOnTop);
  QFont Font(QStringLiteral("Tahoma"));
  Font.setPointSize(8);
  setFont(Font);
  setMinimumWidth(230);
  resize(434, 467);

  // In all three tables the ORG fields hold the raw names used for matching and for keys, and the
  // TEXT fields hold the wording that is shown and sorted by.
  RxGrup = ExDkPickerTable(this, QStringLiteral("RxGrup"), {QStringLiteral("GRUPADIORG"), QStringLiteral("GRUPADITEXT")});
  RxTable = ExDkPickerTable(this, QStringLiteral("RxTable"),
                            {QStringLiteral("GRUPADIORG"), QStringLiteral("TABLEADIORG"), QStringLiteral("TABLEADITEXT")});
  RxT = ExDkPickerTable(this, QStringLiteral("RxT"),
                        {QStringLiteral("GRUPADIORG"), QStringLiteral("GRUPADITEXT"), QStringLiteral("TABLEADIORG"),
                         QStringLiteral("TABLEADITEXT"), QStringLiteral("FIELDADIORG"), QStringLiteral("FIELDADITEXT")});
  // The lower tables show the rows of the current group (and data set).
  RxTable->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    // With no group at all the comparison is with an empty name. AddCatalogueEntry stores no data
    // set without a group, so the grid is then empty.
    Accept = ExDkPickerValue(D, "GRUPADIORG") == (RxGrup->IsEmpty() ? QString() : ExDkPickerValue(RxGrup, "GRUPADIORG"));
  };
  RxT->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
    // The group is compared as well as the data set, because one data set may be listed under two
    // groups and its fields would otherwise show under both.
    const bool Any = !RxTable->IsEmpty() && !RxGrup->IsEmpty();
    Accept = Any && ExDkPickerValue(D, "TABLEADIORG") == ExDkPickerValue(RxTable, "TABLEADIORG") &&
             ExDkPickerValue(D, "GRUPADIORG") == ExDkPickerValue(RxGrup, "GRUPADIORG");
  };
  RxGrup_S = new TDataSource(this);
  RxGrup_S->SetDataSet(RxGrup);
  RxTable_S = new TDataSource(this);
  RxTable_S->SetDataSet(RxTable);
  RxT_S = new TDataSource(this);
  RxT_S->SetDataSet(RxT);

  auto *Root = new QVBoxLayout(this);
  Root->setContentsMargins(2, 2, 2, 2);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  Root->addWidget(PageControl1, 1);

  // "Rapor": the grids.
  auto *Page = new QWidget(PageControl1);
  auto *PL = new QVBoxLayout(Page);
  PL->setContentsMargins(2, 2, 2, 2);
  auto *Tools = new QHBoxLayout();
  btnCopy = new QPushButton(QStringLiteral("Kopyala"), Page);
  btnSecilenleriGonder = new QPushButton(QStringLiteral("Seçilenleri gönder"), Page);
  btnHepsiniSec = new QPushButton(QStringLiteral("Hepsini seç"), Page);
  btnSecimiKaldir = new QPushButton(QStringLiteral("Hiçbirini seçme"), Page);
  btnDuzen = new QToolButton(Page);
  btnDuzen->setText(QStringLiteral("Düzen"));
  btnDuzen->setPopupMode(QToolButton::InstantPopup);
  for (QWidget *W : {static_cast<QWidget *>(btnCopy), static_cast<QWidget *>(btnSecilenleriGonder),
                     static_cast<QWidget *>(btnHepsiniSec), static_cast<QWidget *>(btnSecimiKaldir),
                     static_cast<QWidget *>(btnDuzen)})
    Tools->addWidget(W);
  Tools->addStretch();
  PL->addLayout(Tools);
  ScrollBox1 = new QWidget(Page);
  // ViewClick goes back to this same height for the wide view, so the two numbers must stay equal.
  ScrollBox1->setFixedHeight(205);
  auto *SL = new QHBoxLayout(ScrollBox1);
  SL->setContentsMargins(0, 0, 0, 0);
  auto *Split = new QSplitter(Qt::Horizontal, ScrollBox1);
  SL->addWidget(Split);
  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid2 = new TDKRXDBGrid(this);
  DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
  DKRXDBGrid1 = new TDKRXDBGrid(this);
  DKRXDBGrid1->setObjectName(QStringLiteral("DKRXDBGrid1"));
  for (TDKRXDBGrid *G : {DBGrid1, DBGrid2, DKRXDBGrid1}) {
    G->SetReadOnly(true);
    // The chosen row stays marked when the focus is elsewhere, so the user can see which group and
    // data set the fields belong to.
    G->SetOptions((G->Options() | dgRowSelect | dgAlwaysShowSelection) & ~TDBGridOptions(dgEditing));
  }
  // The form's own columns, made before the grids meet their open tables.
  ExDkPickerColumn(DBGrid1, QStringLiteral("GRUPADITEXT"), QStringLiteral("Rapor Grubu"), 0);
  DBGrid1->SetDataSource(RxGrup_S);
  ExDkPickerColumn(DBGrid2, QStringLiteral("TABLEADITEXT"), QStringLiteral("Rapor Adı"), 200);
  DBGrid2->SetDataSource(RxTable_S);
  ExDkPickerColumn(DKRXDBGrid1, QStringLiteral("FIELDADITEXT"), QStringLiteral("Rapor Alanı"), 190);
  ExDkPickerColumn(DKRXDBGrid1, QStringLiteral("FIELDADIORG"), QStringLiteral("Alan Adı"), 140);
  DKRXDBGrid1->SetDataSource(RxT_S);
  // Only the field grid takes several rows; CopySelectedKeys reads its selection.
  DKRXDBGrid1->SetMultiSelect(true);
  Split->addWidget(DBGrid1);
  Split->addWidget(DBGrid2);
  PL->addWidget(ScrollBox1);
  PL->addWidget(DKRXDBGrid1, 1);
  auto *Hint = new QLabel(QStringLiteral("Çift Tıklama = Kopyala, Ctrl+V = Yapıştır"), Page);
  PL->addWidget(Hint);
  PageControl1->addTab(Page, QStringLiteral("Rapor"));

  // "Yardım": the help panel.
  PnlHelp = new QWidget(PageControl1);
  auto *HL = new QVBoxLayout(PnlHelp);
  auto *HHead = new QLabel(QStringLiteral("MS-WORD / OPEN OFFICE WRITER DOSYASI OLUŞTURMAK"), PnlHelp);
  QFont HF = HHead->font();
  HF.setBold(true);
  HHead->setFont(HF);
  HL->addWidget(HHead);
  MemoHelp = new QPlainTextEdit(PnlHelp);
  MemoHelp->setObjectName(QStringLiteral("MemoHelp"));
  MemoHelp->setReadOnly(true);
  MemoHelp->setPlainText(DkWordPickerHelpLines().join(QLatin1Char('\n')));
  HL->addWidget(MemoHelp, 1);
  auto *HBeta = new QLabel(QStringLiteral("BETA aşamasındadır."), PnlHelp);
  HBeta->setStyleSheet(QStringLiteral("color: red"));
  HL->addWidget(HBeta);
  PageControl1->addTab(PnlHelp, QStringLiteral("Yardım"));
  PageControl1->addTab(new QWidget(PageControl1), QStringLiteral("Programcı"));
  // Tabs 1 and 2 are the help and the programmer page, counted in the order they were added. The
  // hidden help page is still needed, since HelpClick takes its text from MemoHelp.
  PageControl1->setTabVisible(1, false);
  PageControl1->setTabVisible(2, false);
  PageControl1->setCurrentIndex(0);

  // The bottom panel.
  auto *Bottom = new QHBoxLayout();
  btnStayOnTop = new QPushButton(QStringLiteral("Pencereyi üstte tut"), this);
  // The Tag of this pair is the state a click asks for: 1 for on top, 0 for normal. One of the two
  // is visible at a time.
  btnStayOnTop->setProperty("Tag", 1);
  btnStayOnTop->hide();
  btnNormal = new QPushButton(QStringLiteral("Pencereyi Altta Tut"), this);
  btnNormal->setProperty("Tag", 0);
  btnKisaGorunum = new QPushButton(QStringLiteral("Kısa Görünüm"), this);
  // Here 0 asks for the short view and 1 for the wide one.
  btnKisaGorunum->setProperty("Tag", 0);
  btnNormalGorunum = new QPushButton(QStringLiteral("Geniş Görünüm"), this);
  btnNormalGorunum->setProperty("Tag", 1);
  btnNormalGorunum->hide();
  btnKucult = new QPushButton(QStringLiteral("_"), this);
  btnKucult->setToolTip(QStringLiteral("Küçült"));
  // Unlike the others, this Tag is a state that changes: KucultClick flips it at each click.
  btnKucult->setProperty("Tag", 0);
  btnHelp = new QPushButton(QStringLiteral("?"), this);
  lblBeta = new QLabel(QStringLiteral("   (BETA)      "), this);
  QFont BF = lblBeta->font();
  BF.setBold(true);
  lblBeta->setFont(BF);
  lblBeta->setStyleSheet(QStringLiteral("color: red"));
  sButton1 = new QPushButton(QStringLiteral("Kapat"), this);
  btnKucult->setFixedWidth(24);
  btnHelp->setFixedWidth(24);
  // The texts stay whole.
  for (QPushButton *B : {btnCopy, btnSecilenleriGonder, btnHepsiniSec, btnSecimiKaldir, btnStayOnTop, btnNormal,
                         btnKisaGorunum, btnNormalGorunum, sButton1})
    B->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  for (QWidget *W : {static_cast<QWidget *>(btnStayOnTop), static_cast<QWidget *>(btnNormal),
                     static_cast<QWidget *>(btnKisaGorunum), static_cast<QWidget *>(btnNormalGorunum),
                     static_cast<QWidget *>(btnKucult), static_cast<QWidget *>(btnHelp),
                     static_cast<QWidget *>(lblBeta)})
    Bottom->addWidget(W);
  Bottom->addStretch();
  Bottom->addWidget(sButton1);
  Root->addLayout(Bottom);

  // The menu of the "Düzen" button.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->addAction(QStringLiteral("Kopyala"), this, [this] { CopyKey(QString()); });
  // The mark goes between the bracket and the data set, so this entry copies a key of the form
  // [@TABLE.FIELD].
  PopupMenu1->addAction(QStringLiteral("Satır Kopyala  - @"), this, [this] { CopyKey(QStringLiteral("@")); });
  PopupMenu1->addAction(QStringLiteral("Detay Satırı - #"), this, [this] { CopyKey(QStringLiteral("#")); });
  PopupMenu1->addAction(QStringLiteral("Tüm Kayıtlar - $"), this, [this] { CopyKey(QStringLiteral("$")); });
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(QStringLiteral("Seçilenleri Kopyala"), this, [this] { CopySelectedKeys(); });
  PopupMenu1->addAction(QStringLiteral("Tümünü Seç"), this, [this] { SelectAll(); });
  PopupMenu1->addAction(QStringLiteral("Hiçbirini Seçme"), this, [this] { SelectNone(); });
  btnDuzen->setMenu(PopupMenu1);

  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyKey(QString()); });
  connect(btnSecilenleriGonder, &QPushButton::clicked, this, [this] { CopySelectedKeys(); });
  connect(btnHepsiniSec, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(btnSecimiKaldir, &QPushButton::clicked, this, [this] { SelectNone(); });
  connect(btnStayOnTop, &QPushButton::clicked, this, [this] { StayOnTopClick(btnStayOnTop); });
  connect(btnNormal, &QPushButton::clicked, this, [this] { StayOnTopClick(btnNormal); });
  connect(btnKisaGorunum, &QPushButton::clicked, this, [this] { ViewClick(btnKisaGorunum); });
  connect(btnNormalGorunum, &QPushButton::clicked, this, [this] { ViewClick(btnNormalGorunum); });
  connect(btnKucult, &QPushButton::clicked, this, [this] { KucultClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { HelpClick(); });
  // Closing ends in DoClose, which has the form freed and not just hidden.
  connect(sButton1, &QPushButton::clicked, this, [this] { Close(); });
  DKRXDBGrid1->OnDblClick = [this](TObject *) { CopyKey(QString()); };

  // Moving to another group renews the data sets and their fields; moving to another data set
  // renews the fields only.
  RxGrup->AfterScroll = [this](TDataSet *) { GroupScrolled(); };
  RxTable->AfterScroll = [this](TDataSet *) { TableScrolled(); };
  ExDkRaporDesign_F = this;
}

TExDkRaporDesign_F::~TExDkRaporDesign_F() {
  // The check leaves the pointer alone if it already names another form.
  if (ExDkRaporDesign_F == this)
    ExDkRaporDesign_F = nullptr;
  // The grids let go of their sources while these still exist, so that none is left pointing at a
  // freed one.
  for (TDKRXDBGrid *G : {DBGrid1, DBGrid2, DKRXDBGrid1})
    G->SetDataSource(nullptr);
}

// Without the general component there is no translation, and the text comes back as it is.
QString TExDkRaporDesign_F::Tr(const QString &AText) const {
  return FDkGenelCmp ? FDkGenelCmp->_(AText) : AText;
}

// The translator is taken from the report before the catalogue is loaded, because loading
// translates the texts through Tr. With a null report the tables and the translator stay as they
// were.
void TExDkRaporDesign_F::SetDkRaporCmp(TDkRapor *Value) {
  FDkRaporCmp = Value;
  if (!Value)
    return;
  FDkGenelCmp = Value->DkGenel.Get();
  LoadCatalogue();
}

// Shows the data sets of the group that is now current, then their fields.
void TExDkRaporDesign_F::GroupScrolled() {
  if (FLoading)
    return;
  // The filter function is the same as before but its answer depends on the group row, so the
  // filter is switched off and on to have every row asked again.
  RxTable->SetFiltered(false);
  RxTable->SetFiltered(true);
  // LoadCatalogue clears this sort order and sets it again only for the other two tables, so it is
  // put back here.
  RxTable->SetIndexFieldNames(QStringLiteral("TABLEADITEXT"));
  RxTable->First();
  // Called directly, so that the fields are renewed whether or not First has raised a scroll of
  // its own.
  TableScrolled();
}

// RxT keeps the sort order LoadCatalogue gave it, so only the filter and the position need
// renewing.
void TExDkRaporDesign_F::TableScrolled() {
  if (FLoading)
    return;
  RxT->SetFiltered(false);
  RxT->SetFiltered(true);
  RxT->First();
}

// Adds one field with its group and data set, each of those two only if not there yet. Filters are
// left off at the end; the caller turns them on again, as LoadCatalogue does.
void TExDkRaporDesign_F::AddCatalogueEntry(const QString &AGroup, const QString &AGroupText, const QString &ATable,
                                           const QString &ATableText, const QString &AField, const QString &AFieldText) {
  // The old value is put back at the end, so a call from inside LoadCatalogue does not switch the
  // scroll handlers on too early.
  const bool Was = FLoading;
  FLoading = true;
  // With a filter on, the searches below would see only the rows of the current group and add the
  // others a second time.
  RxGrup->SetFiltered(false);
  RxTable->SetFiltered(false);
  RxT->SetFiltered(false);
  bool HasGroup = false;
  for (RxGrup->First(); !RxGrup->Eof(); RxGrup->Next())
    if (ExDkPickerValue(RxGrup, "GRUPADIORG") == AGroup)
      HasGroup = true;
  // A group needs both a name and a text; a blank one is passed over without an error.
  if (!HasGroup && !AGroup.trimmed().isEmpty() && !AGroupText.trimmed().isEmpty())
    RxGrup->AppendRecord({AGroup, Tr(AGroupText)});
  // A data set is known by its name together with its group, so the same name under a second group
  // gets a row of its own.
  bool HasTable = false;
  for (RxTable->First(); !RxTable->Eof(); RxTable->Next())
    if (ExDkPickerValue(RxTable, "GRUPADIORG") == AGroup && ExDkPickerValue(RxTable, "TABLEADIORG") == ATable)
      HasTable = true;
  if (!HasTable && !AGroup.trimmed().isEmpty() && !AGroupText.trimmed().isEmpty() && !ATable.trimmed().isEmpty() &&
      !ATableText.trimmed().isEmpty())
    RxTable->AppendRecord({AGroup, ATable, ATableText});
  // Fields are not checked for doubles. A row with a blank group or data set is stored but never
  // shows, as no row of the upper tables can match it.
  if (!AField.trimmed().isEmpty() && !AFieldText.trimmed().isEmpty())
    RxT->AppendRecord({AGroup, Tr(AGroupText), ATable, Tr(ATableText), AField, Tr(AFieldText)});
  FLoading = Was;
}

// Rebuilds all three tables from the report's field list. It starts from empty tables, so it can
// run again when an open picker is given a report.
void TExDkRaporDesign_F::LoadCatalogue() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FLoading = true;
  for (TADMemTable *T : {RxGrup, RxTable, RxT}) {
    // Controls stay off until the end, so the grids do not redraw for each row. Filters and sort
    // order go before the rows are emptied and refilled.
    T->DisableControls();
    T->SetFiltered(false);
    T->SetIndexFieldNames(QString());
    T->EmptyDataSet();
  }
  // Without a report or a field list there are no lines, and the picker simply comes up empty.
  const QStringList Lines = FDkRaporCmp && FDkRaporCmp->FieldList() ? FDkRaporCmp->FieldList()->ToStringList() : QStringList();
  for (const QString &Line : Lines) {
    if (Line.startsWith(QStringLiteral("//")) || Line.trimmed().isEmpty())
      continue;
    // A line has six parts: group, group text, data set, data set text, field, field text. A short
    // line is filled up with empty parts so that P[0] to P[5] exist, and AddCatalogueEntry leaves
    // out what is blank.
    QStringList P = Line.split(QLatin1Char('|'));
    while (P.size() < 6)
      P.append(QString());
    // The texts are translated before the split at commas, so a list of several texts is looked up
    // as one phrase.
    const QString P1 = Tr(P[1]), P3 = Tr(P[3]), P5 = Tr(P[5]);
    if (!P[0].contains(QLatin1Char(','))) {
      AddCatalogueEntry(P[0], P1, P[2], P3, P[4], P5);
      continue;
    }
    // Lists are paired by position, not crossed: groups "A,B" with data sets "X,Y" give A with X
    // and B with Y, each with the same field. The number of groups decides, so a third data set
    // would not be read.
    const QStringList G = P[0].split(QLatin1Char(','));
    QStringList GT = P1.split(QLatin1Char(',')), T = P[2].split(QLatin1Char(',')), TT = P3.split(QLatin1Char(','));
    while (GT.size() < G.size())
      GT.append(QString());
    while (TT.size() < T.size())
      TT.append(QString());
    // A data set list shorter than the group list pairs the groups left over with nothing.
    for (int I = 0; I < G.size(); ++I)
      AddCatalogueEntry(G[I], GT.value(I), T.value(I), TT.value(I), P[4], P5);
  }
  // The sort order is set after the rows are in, so they need not be kept sorted while they are
  // added.
  RxT->SetIndexFieldNames(QStringLiteral("FIELDADITEXT"));
  RxGrup->SetIndexFieldNames(QStringLiteral("GRUPADITEXT"));
  // This must come before GroupScrolled, which does nothing while FLoading is set.
  FLoading = false;
  RxTable->SetFiltered(true);
  RxT->SetFiltered(true);
  for (TADMemTable *T : {RxGrup, RxTable, RxT})
    T->EnableControls();
  RxGrup->First();
  // Brings the lower tables in line with the first group, since the scrolls during loading were
  // ignored.
  GroupScrolled();
  QApplication::restoreOverrideCursor();
}

// Makes the key from the current row of RxT: with the mark "@", data set ODALAR and field NO it is
// [@ODALAR.NO]. An empty table gives an empty text, a closed one raises an exception.
QString TExDkRaporDesign_F::KeyText(const QString &AMark) const {
  if (!RxT->Active())
    throw Exception(QStringLiteral("Rapor Alan Tanımları Tablosu Kapalı"));
  if (RxT->IsEmpty())
    return QString();
  return (QStringLiteral("[") + AMark + ExDkPickerValue(RxT, "TABLEADIORG") + QLatin1Char('.') +
          ExDkPickerValue(RxT, "FIELDADIORG") + QLatin1Char(']'))
      .trimmed();
}

// With no field to copy, the clipboard keeps what it had.
void TExDkRaporDesign_F::CopyKey(const QString &AMark) {
  const QString K = KeyText(AMark);
  if (!K.isEmpty())
    QApplication::clipboard()->setText(K);
}

// Copies the plain keys of all chosen rows, one to a line. KeyText works on the current record, so
// the table itself has to walk through the rows.
void TExDkRaporDesign_F::CopySelectedKeys() {
  // The rows in the order they were selected.
  QList<int> Rows;
  if (QItemSelectionModel *S = DKRXDBGrid1->selectionModel())
    for (const QItemSelectionRange &R : S->selection())
      for (int Row = R.top(); Row <= R.bottom(); ++Row)
        if (!Rows.contains(Row))
          Rows.append(Row);
  // The message goes through the general component where there is one, and through a plain message
  // box otherwise. The clipboard is not touched.
  if (Rows.isEmpty()) {
    if (FDkGenelCmp)
      FDkGenelCmp->MesajBilgi(Tr(QStringLiteral("Seçili Alan Yok")), 0);
    else
      MessageBox(QStringLiteral("Seçili Alan Yok"), QStringLiteral("Bilgi"), MB_OK | MB_ICONINFORMATION);
    return;
  }
  QStringList Keys;
  // The grids must not follow the table while it jumps from row to row; the bookmark brings it
  // back to where the user was.
  RxT->DisableControls();
  const TBookmark Mark = RxT->GetBookmark();
  for (int Row : Rows) {
    // Grid rows count from 0 and records from 1, so row 0 is record 1. This relies on the grid
    // showing the table in its current filter and sort order.
    RxT->SetRecNo(Row + 1);
    Keys.append(KeyText(QString()));
  }
  if (RxT->BookmarkValid(Mark))
    RxT->GotoBookmark(Mark);
  RxT->EnableControls();
  QApplication::clipboard()->setText(Keys.join(QLatin1Char('\n')));
}

void TExDkRaporDesign_F::SelectAll() { DKRXDBGrid1->selectAll(); }

void TExDkRaporDesign_F::SelectNone() {
  if (DKRXDBGrid1->selectionModel())
    DKRXDBGrid1->selectionModel()->clearSelection();
}

// Both buttons come here, and the Tag of the one clicked says which state is wanted.
void TExDkRaporDesign_F::StayOnTopClick(QPushButton *AButton) {
  const bool Top = AButton->property("Tag").toInt() != 0;
  SetFormStyle(Top ? fsStayOnTop : fsNormal);
  // Qt hides a window when its flags change, so it has to be shown again.
  show();
  // The button left visible is the one that leads back to the other state.
  btnNormal->setVisible(Top);
  btnStayOnTop->setVisible(!Top);
}

// The short view squeezes the two upper grids to a height of 1 and narrows the window to 230, its
// minimum width. The window's height stays as it is.
void TExDkRaporDesign_F::ViewClick(QPushButton *AButton) {
  const bool Short = AButton->property("Tag").toInt() == 0;
  btnKisaGorunum->setVisible(!Short);
  btnNormalGorunum->setVisible(Short);
  ScrollBox1->setFixedHeight(Short ? 1 : 205);
  resize(Short ? 230 : 450, height());
}

// The old Tag decides: 0 means that the window is large and gets small now. The way back goes to a
// fixed size, not to the one the user had.
void TExDkRaporDesign_F::KucultClick() {
  const int Tag = btnKucult->property("Tag").toInt();
  btnKucult->setProperty("Tag", Tag == 0 ? 1 : 0);
  if (Tag == 0)
    resize(185, 110);
  else
    resize(450, 505);
}

void TExDkRaporDesign_F::HelpClick() {
  // The help panel in a modal window of its own; "Tamam" closes it.
  QDialog D(this);
  D.setWindowTitle(QStringLiteral("MS-WORD VEYA OPEN OFFICE WRITER DOSYASI OLUŞTURMAK"));
  auto *L = new QVBoxLayout(&D);
  auto *M = new QPlainTextEdit(&D);
  M->setReadOnly(true);
  M->setPlainText(MemoHelp->toPlainText());
  L->addWidget(M);
  auto *Ok = new QPushButton(QStringLiteral("Tamam"), &D);
  connect(Ok, &QPushButton::clicked, &D, &QDialog::accept);
  L->addWidget(Ok, 0, Qt::AlignHCenter);
  D.resize(560, 460);
  D.exec();
}

// Sets the template and opens it for editing. A blank name is only stored, so the picker can also
// be used without a file.
void TExDkRaporDesign_F::SetFileName(const QString &Value) {
  FFileName = Value;
  if (Value.trimmed().isEmpty())
    return;
  ClearLockFiles(Value, true);
  // The mark in the name asks for a new document: "Fatura~1~.odt" is opened, gets a page and is
  // saved as "Fatura.odt", which is then the form's file.
  if (Value.contains(QStringLiteral("~1~"))) {
    try {
      // W lives only inside the try block, so it is destroyed before the desktop opens the saved
      // file below.
      TdkWordRapor W;
      W.Open(Value, true);
      // The type is known only after Open, and it decides which of the two word processors adds
      // the page and saves.
      FWordTip = W.WordTipi();
      FFileName = QString(Value).remove(QStringLiteral("~1~"));
      if (FWordTip == wtMSWord && W.MSWord()) {
        W.MSWord()->AddPage();
        W.MSWord()->SaveAs(FFileName);
      } else if (W.OOWord()) {
        W.OOWord()->AddPage();
        W.OOWord()->SaveAs(FFileName);
      }
    } catch (const Office::EOfficeError &) {
      // The word processor could not make it: no file, nothing opens.
    }
  }
  // Serves a file that was there before as well as one just saved; the caption names the file only
  // if it exists.
  if (QFileInfo::exists(FFileName)) {
    ShellExecuteEx(FFileName, QString(), 1, QStringLiteral("open"));
    SetCaption(QFileInfo(FFileName).fileName() + QStringLiteral(" - Tasarımı"));
  }
}

void TExDkRaporDesign_F::DoShow() {
  TForm::DoShow();
  // The report chooser closes when the picker shows.
  for (QWidget *W : QApplication::topLevelWidgets())
    if (auto *F = qobject_cast<TRaporSecF *>(W); F && F->isVisible())
      F->Close();
}

// The action is set after the base call, so it holds whatever that call chose. The form is freed
// on closing, its destructor clears the global pointer, and the next call makes a new picker.
void TExDkRaporDesign_F::DoClose(TCloseAction &Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

void DkWordFieldPicker(TDkRapor *ARapor, const QString &AFileName) {
  // The result of new is not kept here because the constructor stores it in the global pointer.
  // The report becomes the owner.
  if (!ExDkRaporDesign_F)
    new TExDkRaporDesign_F(ARapor);
  TExDkRaporDesign_F *F = ExDkRaporDesign_F;
  // An open picker gets its catalogue loaded again for the report passed in. This comes first, so
  // that the fields are ready when the template opens and the form is shown.
  F->SetDkRaporCmp(ARapor);
  F->SetFileName(AFileName);
  F->Show();
}
