/*
 * Builds the controls, queries and actions of a record card in code, so that a card's set-up is a
 * run of short calls. Each maker returns a plain pointer to an object that its owner frees, so
 * callers must not delete it while the owner lives. The record actions and the navigator meet
 * late: an action runs a wrapper that presses a button of whatever navigator the card's variable
 * holds at that moment. EnterIleIlerle takes over the form's key press handler, and
 * AnaFormBalonunuKapat serves the last step of a card's close.
 */
#include "misafira/frontoffice/KartKontrolleriU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BalloonHint.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace KartKontrolleri {

// The query comes back closed, with its text set but no parameter values; the caller binds those
// and opens it. Without the data module it has no connection either.
TDkAdQuery *KartSorgusu(TComponent *AOwner, const char *AName, const QString &ASql) {
  auto *Q = new TDkAdQuery(AOwner);
  Q->SetName(QString::fromLatin1(AName));
  if (D_Genel) {
    Q->SetConnection(D_Genel->Ana_DB);
    Q->SetTransaction(D_Genel->Ana_TR);
  }
  Q->SetCachedUpdates(true);
  Q->SQL()->SetText(ASql);
  return Q;
}

// Both pointers are tested, so that a card can also close when the main form or its hint does not
// exist.
void AnaFormBalonunuKapat() {
  if (AnaF && AnaF->JvBalloonHint1)
    AnaF->JvBalloonHint1->HideHint();
}

TPanel *Panel(TComponent *AOwner, QWidget *AParent, const char *AName, int AAlign, int AHeight) {
  auto *P = new TPanel(AOwner);
  P->SetName(QString::fromLatin1(AName));
  P->SetParent(AParent);
  P->SetAlign(static_cast<TAlign>(AAlign));
  P->SetHeight(AHeight);
  P->SetBevelOuter(bvNone);
  // Cleared after SetName, because a VCL control whose caption equals its old name takes the new
  // name as its caption.
  P->SetCaption(QString());
  return P;
}

TDKFormHeader *Baslik(TForm *AForm, const QString &ATitle) {
  auto *H = new TDKFormHeader(AForm);
  H->SetName(QStringLiteral("DkFormHeader1"));
  H->SetParent(AForm);
  H->SetAlign(alTop);
  H->SetHeight(31);
  H->SetTitle(ATitle);
  return H;
}

TDkDBNavigator *Gezgin(TComponent *AOwner, QWidget *AParent, TDataSource *ASource, const QString &ATable,
                       const QString &AKey, unsigned AButtons) {
  auto *N = new TDkDBNavigator(AOwner);
  N->SetName(QStringLiteral("DBNavigator1"));
  N->SetParent(AParent);
  N->SetAlign(alClient);
  N->SetVisibleButtons(AButtons);
  N->SetDataSource(ASource);
  N->SetDk_Table(ATable);
  N->SetDk_BlKodu(AKey);
  return N;
}

// With a width, the label is a 22-pixel box whose text is centred vertically. Without one it keeps
// its own size and is moved down 4 pixels to sit level with an edit on the same row: ATop 10 puts
// the label at 14.
TLabel *Etiket(TComponent *AOwner, QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *L = new TLabel(AOwner);
  L->SetParent(AParent);
  L->SetCaption(ACaption);
  if (AWidth > 0) {
    L->SetAutoSize(false);
    L->SetBounds(ALeft, ATop, AWidth, 22);
    L->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  } else {
    L->SetLeft(ALeft);
    L->SetTop(ATop + 4);
  }
  return L;
}

TDBEdit *DBEdit(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                int ALeft, int ATop, int AWidth) {
  auto *E = new TDBEdit(AOwner);
  E->SetName(QString::fromLatin1(AName));
  E->SetParent(AParent);
  E->SetBounds(ALeft, ATop, AWidth, 22);
  E->SetDataSource(ASource);
  E->SetDataField(QString::fromLatin1(AField));
  return E;
}

TDBCheckBox *DBCheckBox(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                        const char *AField, const QString &ACaption, int ALeft, int ATop, int AWidth) {
  auto *C = new TDBCheckBox(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->setText(ACaption);
  C->SetBounds(ALeft, ATop, AWidth, 22);
  // The two stored texts are given before the field is bound, so that the first value shown is
  // already compared with them.
  C->SetValueChecked(QStringLiteral("1"));
  C->SetValueUnchecked(QStringLiteral("0"));
  C->SetDataSource(ASource);
  C->SetDataField(QString::fromLatin1(AField));
  return C;
}

// AItems and AValues are matched by position and must have the same length and order: with items
// "A", "B" and values "0", "1", choosing "B" stores "1". The drop-down list style keeps out typed
// text that would have no value.
TDkDBComboBox *DBComboBox(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                          const char *AField, const QStringList &AItems, const QStringList &AValues, int ALeft,
                          int ATop, int AWidth) {
  auto *C = new TDkDBComboBox(AOwner);
  C->SetName(QString::fromLatin1(AName));
  C->SetParent(AParent);
  C->SetBounds(ALeft, ATop, AWidth, 22);
  C->SetStyle(csDropDownList);
  C->Items().Assign(AItems);
  C->Values().Assign(AValues);
  C->SetEnableValues(true);
  C->SetDataSource(ASource);
  C->SetDataField(QString::fromLatin1(AField));
  return C;
}

TButton *Buton(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
               int AWidth, int AHeight) {
  auto *B = new TButton(AOwner);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AParent);
  B->SetCaption(ACaption);
  B->SetBounds(ALeft, ATop, AWidth, AHeight);
  return B;
}

// A read-only grid with its columns; the source comes last, so that an open dataset gives
// the grid no columns of its own.
TDKRXDBGrid *Izgara(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                    std::initializer_list<std::tuple<const char *, const char *, int>> AKolonlar) {
  auto *Grid = new TDKRXDBGrid(AOwner);
  Grid->SetName(QString::fromLatin1(AName));
  Grid->SetParent(AParent);
  // Takes the editing flag out of the option set and leaves the grid's other options as they are.
  Grid->SetOptions(Grid->Options() & ~dgEditing);
  Grid->SetReadOnly(true);
  for (const auto &[Alan, Baslik, Genislik] : AKolonlar) {
    TColumn *C = Grid->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Alan));
    // Titles are read as UTF-8 because they may hold Turkish letters; the field names are plain
    // Latin-1.
    C->Title().SetCaption(QString::fromUtf8(Baslik));
    C->SetWidth(Genislik);
  }
  Grid->SetDataSource(ASource);
  return Grid;
}

TGroupBox *Grup(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
                int AWidth, int AHeight) {
  auto *G = new TGroupBox(AOwner);
  G->SetName(QString::fromLatin1(AName));
  G->SetParent(AParent);
  G->SetCaption(ACaption);
  G->SetBounds(ALeft, ATop, AWidth, AHeight);
  return G;
}

// The action belongs to the owner of the list, not to the list itself, so AList must exist and
// have the card as its owner. AExecute is copied into the handler, and an empty one makes an
// action that does nothing when run.
TAction *Aksiyon(TActionList *AList, const char *AName, const QString &ACaption, const QString &AShortCut,
                 std::function<void()> AExecute) {
  auto *A = new TAction(AList->Owner());
  A->SetName(QString::fromLatin1(AName));
  A->SetCaption(ACaption);
  if (!AShortCut.isEmpty())
    A->SetShortCut(TextToShortCut(AShortCut));
  A->SetActionList(AList);
  A->OnExecute = [AExecute](TObject *) {
    if (AExecute)
      AExecute();
  };
  return A;
}

std::tuple<TAction *, TAction *, TAction *, TAction *, TAction *, TAction *, TAction *>
KayitAksiyonlari(TActionList *AList, TDkDBNavigator *const &ANavigator, bool AAdimlarGezginde, const QString &AOnceki,
                 const QString &ASonraki) {
  // The navigator is captured by reference to the card's pointer variable, not by its present
  // value, which may still be null. That variable must therefore outlive the actions, and must be
  // set before one of them runs; a temporary passed here would leave the reference dangling.
  auto Bas = [AList, &ANavigator](const char *AName, const QString &ACaption, TNavigateBtn AButton,
                                  const QString &AKisayol = QString()) {
    return Aksiyon(AList, AName, ACaption, AKisayol, [&ANavigator, AButton] { ANavigator->BtnClick(AButton); });
  };
  // The empty function passed in the second case is what Aksiyon's wrapper tests for. When the
  // navigator does the steps, AOnceki and ASonraki are not used.
  TAction *Onceki = AAdimlarGezginde ? Bas("DsPrior", QStringLiteral("Önceki"), nbPrior)
                                     : Aksiyon(AList, "DsPrior", QStringLiteral("Önceki"), AOnceki, {});
  TAction *Sonraki = AAdimlarGezginde ? Bas("DsNext", QStringLiteral("Sonraki"), nbNext)
                                      : Aksiyon(AList, "DsNext", QStringLiteral("Sonraki"), ASonraki, {});
  TAction *Ekle = Bas("DsInsert", QStringLiteral("Ekle"), nbInsert);
  TAction *Sil = Bas("DsDelete", QStringLiteral("Sil"), nbDelete);
  TAction *Kaydet = Bas("DsPost", QStringLiteral("Kaydet"), nbPost);
  TAction *Vazgec = Bas("DsCancel", QStringLiteral("Vazgeç"), nbCancel);
  TAction *Yenile = Bas("DsRefresh", QStringLiteral("Yenile"), nbRefresh);
  return {Onceki, Sonraki, Ekle, Sil, Kaydet, Vazgec, Yenile};
}

// Replaces a key press handler the form already has. Key preview is needed so that the form sees
// Enter before the focused control does. AKendi is asked first; if it answers false, the normal
// move to the next control still applies.
void EnterIleIlerle(TForm *AForm, std::function<bool(QWidget *AOdak)> AKendi) {
  AForm->SetKeyPreview(true);
  AForm->OnKeyPress = [AForm, AKendi](TObject *, QChar &Key) {
    if (Key != QLatin1Char('\r'))
      return;
    QWidget *Odak = AForm->focusWidget();
    if (!Odak)
      return;
    if (AKendi && AKendi(Odak)) {
      // A zero key tells the focused control that the key has been used up.
      Key = QChar(0);
      return;
    }
    // An editable combo's line edit stands for its combo.
    if (qobject_cast<QLineEdit *>(Odak) || qobject_cast<QComboBox *>(Odak) || qobject_cast<QCheckBox *>(Odak) ||
        (Odak->parentWidget() && qobject_cast<QComboBox *>(Odak->parentWidget())))
      TDkGenelCmp::TabMesaj(AForm, Key);
  };
}

} // namespace KartKontrolleri
