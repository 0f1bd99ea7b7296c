/*
 * Turns the "|"-separated field list into rows of group, data set and field, and lets the user
 * pick one of them in a modal dialog. The caller fills FieldList and the present FGrup, FTable and
 * FField before showing. DoShow loads the catalogue once and fills the grids from left to right,
 * since the current row of one decides the content of the next. Later moves run the same cascade
 * through the AfterScroll handlers, and the search text hides rows of the grid in use. Accept
 * copies the current keys back and sets FOK, which stays false on cancel.
 */
#include "dklib/dkrapor/designer/DatabaseEditorU.h"

#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkrapor/RaporDialogsCommon.h"
#include "dklib/dkrapor/designer/DizaynAnaU.h"
#include "platform/ui/StdCtrls.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

using namespace DkRaporDialogs;

namespace {

// Keys are cut as well as captions, so Tables and Fields must be asked with the cut key, as the
// grids hand it back.
QString DzCut(const QString &S) { return S.left(50); }

void DzSortByText(QList<QPair<QString, QString>> &L) {
  // Stable, so rows with the same caption stay in the order of the catalogue lines.
  std::stable_sort(L.begin(), L.end(), [](const QPair<QString, QString> &A, const QPair<QString, QString> &B) {
    return A.second.compare(B.second, Qt::CaseInsensitive) < 0;
  });
}

QTreeWidget *DzGrid(QWidget *AParent, const char *AName, const QStringList &AHeaders) {
  auto *G = new QTreeWidget(AParent);
  G->setObjectName(QString::fromLatin1(AName));
  G->setRootIsDecorated(false);
  G->setHeaderLabels(AHeaders);
  G->setEditTriggers(QAbstractItemView::NoEditTriggers);
  G->setSelectionMode(QAbstractItemView::SingleSelection);
  return G;
}

// Fills a grid with (key, caption) rows shown caption first (AFieldFirst: key first) and
// goes to the row of AKey (the first row when not there).
void DzFill(QTreeWidget *G, const QList<QPair<QString, QString>> &ARows, const QString &AKey, bool AKeyFirst) {
  // Without the block, clear and setCurrentItem would fire currentItemChanged and start the
  // AfterScroll handlers in the middle of the fill. Callers therefore refill the dependent grids
  // themselves.
  const QSignalBlocker B(G);
  G->clear();
  QTreeWidgetItem *Cur = nullptr;
  for (const auto &R : ARows) {
    auto *I = new QTreeWidgetItem(G, AKeyFirst ? QStringList{R.first, R.second} : QStringList{R.second, R.first});
    // The key travels in the user data of column 0, so DzCurrentKey need not know which column
    // shows it.
    I->setData(0, Qt::UserRole, R.first);
    if (!Cur && R.first == AKey)
      Cur = I;
  }
  if (!Cur && G->topLevelItemCount() > 0)
    Cur = G->topLevelItem(0);
  G->setCurrentItem(Cur);
}

QString DzCurrentKey(QTreeWidget *G) {
  QTreeWidgetItem *I = G->currentItem();
  return I ? I->data(0, Qt::UserRole).toString() : QString();
}

} // namespace

// --- Catalogue.

void TDzCatalogue::AddCatalogueField(const QString &AGrup, const QString &AGrupText, const QString &ATable,
                                     const QString &ATableText, const QString &AField, const QString &AFieldText,
                                     const std::function<QString(const QString &)> &Tr) {
  // The first line that brings a group key gives its caption; later captions for that key are
  // ignored here.
  bool Known = false;
  for (const auto &G : RxGrup)
    if (G.first == DzCut(AGrup))
      Known = true;
  if (!Known)
    RxGrup.append({DzCut(AGrup), DzCut(Tr(AGrupText))});
  RxT.append({DzCut(AGrup), DzCut(Tr(AGrupText)), DzCut(ATable), DzCut(Tr(ATableText)), DzCut(AField),
              DzCut(Tr(AFieldText))});
}

void TDzCatalogue::Load(const QStringList &AFieldList, const std::function<QString(const QString &)> &Tr) {
  for (const QString &Line : AFieldList) {
    // a.
    if (Line.startsWith(QStringLiteral("//")) || Line.trimmed().isEmpty())
      continue;
    // b.
    QStringList It = Line.split(QLatin1Char('|'));
    // Short lines are padded with empty parts so that the indexes up to 5 exist; parts after the
    // sixth are not read.
    while (It.size() < 6)
      It.append(QString());
    // Captions are translated whole here and again one by one in AddCatalogueField, where the
    // parts of a comma list arrive separately.
    It[1] = Tr(It[1]);
    It[3] = Tr(It[3]);
    It[5] = Tr(It[5]);
    // c.
    if (!It[0].contains(QLatin1Char(','))) {
      AddCatalogueField(It[0], It[1], It[2], It[3], It[4], It[5], Tr);
      continue;
    }
    // d.
    const QStringList Groups = It[0].split(QLatin1Char(','));
    QStringList GroupTexts = It[1].split(QLatin1Char(','));
    const QStringList Tables = It[2].split(QLatin1Char(','));
    QStringList TableTexts = It[3].split(QLatin1Char(','));
    while (GroupTexts.size() < Groups.size())
      GroupTexts.append(QString());
    while (TableTexts.size() < Tables.size())
      TableTexts.append(QString());
    // "A,B|X|T1,T2|Y|F|Z" adds F under A/T1 with captions X and Y, and under B/T2 with empty ones.
    // With unequal key lists the surplus keys are dropped.
    for (int I = 0; I < Groups.size() && I < Tables.size(); ++I)
      AddCatalogueField(Groups[I], GroupTexts[I], Tables[I], TableTexts[I], It[4], It[5], Tr);
  }
  DzSortByText(RxGrup);
}

QList<QPair<QString, QString>> TDzCatalogue::Tables(const QString &AGrup) const {
  QList<QPair<QString, QString>> R;
  // A data set has one row per field in RxT; the first of them supplies the caption.
  QStringList Seen;
  for (const TDzCatalogueRow &Row : RxT)
    if (Row.GrupOrg == AGrup && !Seen.contains(Row.TableOrg)) {
      Seen.append(Row.TableOrg);
      R.append({Row.TableOrg, Row.TableText});
    }
  DzSortByText(R);
  return R;
}

QList<QPair<QString, QString>> TDzCatalogue::Fields(const QString &AGrup, const QString &ATable) const {
  QList<QPair<QString, QString>> R;
  for (const TDzCatalogueRow &Row : RxT)
    if (Row.GrupOrg == AGrup && Row.TableOrg == ATable)
      R.append({Row.FieldOrg, Row.FieldText});
  DzSortByText(R);
  return R;
}

bool DzCatalogueMatch(const QStringList &ATexts, const QString &ASearch) {
  // An empty search text is contained in every string, so it matches as soon as there is one text.
  const QString S = TDkGenelCmp::DkUpperCase(ASearch);
  for (const QString &T : ATexts)
    if (TDkGenelCmp::DkUpperCase(T).contains(S))
      return true;
  return false;
}

// --- The form.

TDatabaseEditorF::TDatabaseEditorF(TDizaynAnaF *ADesigner, bool AFieldMode, TComponent *AOwner)
    : TForm(AOwner), FDesigner(ADesigner), FFieldMode(AFieldMode) {
  SetName(QStringLiteral("DatabaseEditorF"));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  auto *Title = new QLabel(QStringLiteral("Database Editörü"), this);
  Title->setObjectName(QStringLiteral("DKFormHeader1"));
  Title->setGeometry(10, 5, 400, 22);
  QFont F = Title->font();
  F.setBold(true);
  Title->setFont(F);
  DBGrid1 = DzGrid(this, "DBGrid1", {QStringLiteral("Grup"), QStringLiteral("GRUPADIORG")});
  DBGrid2 = DzGrid(this, "DBGrid2", {QStringLiteral("Tablo"), QStringLiteral("TABLEADIORG")});
  DBGrid3 = DzGrid(this, "DBGrid3", {QStringLiteral("Alan"), QStringLiteral("Açıklama")});
  DBGrid3->header()->resizeSection(0, 120);
  DBGrid3->header()->resizeSection(1, 263);
  auto *L = DlgLabel(this, "LblArama", QStringLiteral("Arama"), 10, 36, 60);
  Q_UNUSED(L);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { Accept(); });
  const int W = AFieldMode ? 440 : 537;
  resize(W, 420);
  Edit1->setGeometry(70, 32, W - 80, 24);
  // The hidden grids are filled all the same: in field mode their current rows supply the group
  // and data set that Fields and Accept read.
  if (AFieldMode) {
    DBGrid1->hide();
    DBGrid2->hide();
    DBGrid3->setGeometry(10, 62, 420, 310);
  } else {
    DBGrid3->hide();
    DBGrid1->setGeometry(10, 62, 250, 310);
    DBGrid2->setGeometry(270, 62, 257, 310);
  }
  // This button and "&Tamam" get mrNone because their handlers set the modal result themselves,
  // after the public fields have their values.
  auto *Temizle = DlgButton(this, "BtnTemizle", QStringLiteral("Database Bilgilerini &Temizle"), 10, 382, mrNone);
  Temizle->SetBounds(10, 382, 200, 25);
  DlgButton(this, "BtnVazgec", QStringLiteral("&Vazgeç"), W - 200, 382, mrCancel)->SetCancel(true);
  auto *Tamam = DlgButton(this, "BtnTamam", QStringLiteral("&Tamam"), W - 100, 382, mrNone);
  Tamam->OnClick = [this](TObject *) { Accept(); };
  Temizle->OnClick = [this](TObject *) {
    FGrup.clear();
    FTable.clear();
    FField.clear();
    FOK = true;
    SetModalResult(mrOk);
  };
  connect(DBGrid1, &QTreeWidget::currentItemChanged, this, [this] { RxGrupAfterScroll(); });
  connect(DBGrid2, &QTreeWidget::currentItemChanged, this, [this] { RxTableAfterScroll(); });
  connect(DBGrid2, &QTreeWidget::itemDoubleClicked, this, [this] { Accept(); });
  connect(DBGrid3, &QTreeWidget::itemDoubleClicked, this, [this] { Accept(); });
  connect(Edit1, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
}

// The form's own catalogue serves when there is no designer or the designer has none.
TDzCatalogue *TDatabaseEditorF::Catalogue() {
  return FDesigner && FDesigner->Catalogue() ? FDesigner->Catalogue() : &FOwnCatalogue;
}

void TDatabaseEditorF::DoShow() {
  TForm::DoShow();
  // 1.
  DlgPrepare(this, FDesigner ? FDesigner->DkGenel : nullptr);
  // 2-4.
  TDzCatalogue *C = Catalogue();
  if (C->IsEmpty())
    C->Load(FieldList, [this](const QString &S) { return FDesigner ? FDesigner->_(S) : S; });
  // 5.
  DzFill(DBGrid1, C->RxGrup, FGrup, false);
  DzFill(DBGrid2, C->Tables(DzCurrentKey(DBGrid1)), FTable, false);
  DzFill(DBGrid3, C->Fields(DzCurrentKey(DBGrid1), DzCurrentKey(DBGrid2)), FField, true);
  // 6.
  if (FFieldMode)
    DBGrid3->setFocus();
  else
    DBGrid2->setFocus();
}

// DzFill blocks the signal of DBGrid2, so its handler is called by hand.
void TDatabaseEditorF::RxGrupAfterScroll() {
  DzFill(DBGrid2, Catalogue()->Tables(DzCurrentKey(DBGrid1)), QString(), false);
  RxTableAfterScroll();
  ApplyFilter();
}

void TDatabaseEditorF::RxTableAfterScroll() {
  if (!FFieldMode)
    return;
  DzFill(DBGrid3, Catalogue()->Fields(DzCurrentKey(DBGrid1), DzCurrentKey(DBGrid2)), QString(), true);
  ApplyFilter();
}

// Refilled grids hold new, unhidden rows, so this must run again after each refill as well as on
// typing.
void TDatabaseEditorF::ApplyFilter() {
  QTreeWidget *G = FFieldMode ? DBGrid3 : DBGrid2;
  const QString S = Edit1->text().trimmed();
  QTreeWidgetItem *FirstShown = nullptr;
  for (int I = 0; I < G->topLevelItemCount(); ++I) {
    QTreeWidgetItem *It = G->topLevelItem(I);
    const bool Pass = S.isEmpty() || DzCatalogueMatch({It->text(0), It->text(1)}, Edit1->text());
    It->setHidden(!Pass);
    if (Pass && !FirstShown)
      FirstShown = It;
  }
  // A hidden row must not stay current, or Accept would return something the user cannot see. When
  // no row passes, FirstShown is null and the grid has no current row.
  if (G->currentItem() && G->currentItem()->isHidden())
    G->setCurrentItem(FirstShown);
}

void TDatabaseEditorF::Accept() {
  FGrup = DzCurrentKey(DBGrid1);
  FTable = DzCurrentKey(DBGrid2);
  FField = DzCurrentKey(DBGrid3);
  FOK = true;
  SetModalResult(mrOk);
}
