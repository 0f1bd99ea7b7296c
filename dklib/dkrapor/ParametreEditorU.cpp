/*
 * Shows the entries of ParametreList in a two-column grid and hands back the picked name in
 * FParametre. The caller fills ParametreList, FParametre and, if wanted, Translate before showing
 * the form, because the grid is filled in OnShow. FOK tells a choice or a clearing from a cancel.
 */
#include "dklib/dkrapor/ParametreEditorU.h"

#include "dklib/dkrapor/RaporDialogsCommon.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace DkRaporDialogs;

TParametreEditorF::TParametreEditorF(TDkGenelCmp *ADkGenel, TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("ParametreEditorF"));
  SetPosition(poScreenCenter);
  resize(520, 360);
  Grid = new QTreeWidget(this);
  Grid->setObjectName(QStringLiteral("DBGrid1"));
  Grid->setGeometry(5, 5, 510, 310);
  Grid->setColumnCount(2);
  Grid->setHeaderLabels({QStringLiteral("Parametre"), QStringLiteral("Açıklama")});
  Grid->setRootIsDecorated(false);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->header()->resizeSection(0, 200);
  connect(Grid, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(); });
  auto *Ok = DlgButton(this, "BtnTamam", QStringLiteral("Tamam"), 230, 325, mrNone);
  Ok->OnClick = [this](TObject *) { Choose(); };
  auto *Clear = DlgButton(this, "BtnTemizle", QStringLiteral("Parametre Bilgilerini Temizle"), 5, 325, mrNone);
  Clear->SetBounds(5, 325, 200, 25);
  Clear->OnClick = [this](TObject *) {
    // An empty FParametre with FOK true means that the parameter was removed, which differs from a
    // cancel.
    FParametre.clear();
    FOK = true;
    SetModalResult(mrOk);
  };
  DlgButton(this, "BtnVazgec", QStringLiteral("Vazgeç"), 425, 325, mrCancel)->SetCancel(true);
  DlgPrepare(this, ADkGenel);
  SetCaption(QStringLiteral("Parametre Editörü"));
  OnShow = [this](TObject *) { Load(); };
}

void TParametreEditorF::Load() {
  Grid->clear();
  // Reset at each show, so a reused form doesn't report the previous choice.
  FOK = false;
  for (const QString &L : ParametreList) {
    // An entry is "name|description", split at the first bar: "KOD|Stok|No" gives "KOD" and
    // "Stok|No". Without a bar the whole entry is the name and the description is empty. Names are
    // cut to 50 characters, descriptions to 100 after translation.
    const qsizetype Bar = L.indexOf(QLatin1Char('|'));
    const QString Name = (Bar < 0 ? L : L.left(Bar)).left(50);
    QString Text = Bar < 0 ? QString() : L.mid(Bar + 1);
    if (Translate)
      Text = Translate(Text);
    auto *Item = new QTreeWidgetItem(Grid, {Name, Text.left(100)});
    if (Name == FParametre)
      Grid->setCurrentItem(Item);
  }
  // With no match for FParametre the first row becomes current, so Choose has a row unless the
  // list is empty.
  if (!Grid->currentItem() && Grid->topLevelItemCount() > 0)
    Grid->setCurrentItem(Grid->topLevelItem(0));
}

void TParametreEditorF::Choose() {
  // An empty grid has no current item; the form then stays open and FOK stays false.
  if (QTreeWidgetItem *I = Grid->currentItem()) {
    FParametre = I->text(0);
    FOK = true;
    SetModalResult(mrOk);
  }
}
