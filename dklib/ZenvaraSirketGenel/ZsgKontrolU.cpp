/*
 * Builds the controls of the sign-in forms in code: each function creates one under the given
 * owner, names it, puts it into its parent widget, places it and returns it for the caller to
 * finish.
 */
#include "dklib/ZenvaraSirketGenel/ZsgKontrolU.h"

#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"

namespace ZsgKontrol {

TLabel *Etiket(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop) {
  auto *L = new TLabel(AOwner);
  L->SetName(QString::fromLatin1(AName));
  L->SetParent(AParent);
  // Only labels get their caption here; check boxes and buttons come back without one. A label is
  // given a position but no size.
  L->SetCaption(ACaption);
  L->SetLeft(ALeft);
  L->SetTop(ATop);
  return L;
}

TEdit *Kutu(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth) {
  auto *E = new TEdit(AOwner);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(ALeft, ATop, AWidth, 24);
  return E;
}

TCheckBox *Onay(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth) {
  auto *C = new TCheckBox(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetBounds(ALeft, ATop, AWidth, 20);
  return C;
}

TButton *Dugme(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth,
               int AHeight) {
  auto *B = new TButton(AOwner);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetBounds(ALeft, ATop, AWidth, AHeight);
  return B;
}

TComboBox *Secim(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth) {
  auto *C = new TComboBox(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  // The list comes back empty; the caller fills it.
  C->SetStyle(csDropDownList);
  C->SetBounds(ALeft, ATop, AWidth, 24);
  return C;
}

TDBGrid *SirketIzgarasi(TComponent *AOwner, QWidget *AParent, TDataSource *ASource, const QRect &ABounds,
                        std::initializer_list<TSutun> ASutunlar) {
  auto *G = new TDBGrid(AOwner);
  // The name is fixed, so two grids made for one owner would share it.
  G->SetName(QStringLiteral("DBGrid1"));
  G->SetParent(AParent);
  G->SetBounds(ABounds.x(), ABounds.y(), ABounds.width(), ABounds.height());
  // Clears dgEditing and adds the two selection flags; the grid's other default options stay.
  G->SetOptions((G->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  G->SetReadOnly(true);
  G->SetDataSource(ASource);
  for (const TSutun &S : ASutunlar) {
    TColumn *C = G->Columns().Add();
    // Field names are read as Latin-1, captions as UTF-8: "Ş" is the two bytes C5 9E and would
    // turn into two characters if read as Latin-1.
    C->SetFieldName(QString::fromLatin1(S.Alan));
    C->Title().SetCaption(QString::fromUtf8(S.Baslik));
    C->SetWidth(S.Genislik);
  }
  return G;
}

} // namespace ZsgKontrol
