#pragma once
// The building blocks of the front office's record cards, made in code: captions, data-aware
// edits, combos and check boxes, buttons, groups and actions, each owned by the card and
// placed on a parent at a given spot, and the card-wide rule that Enter moves on.
#include "platform/ui/Forms.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <tuple>

class QWidget;
class TAction;
class TActionList;
class TButton;
class TComponent;
class TDataSource;
class TDkAdQuery;
class TDBCheckBox;
class TDBEdit;
class TDKFormHeader;
class TDkDBComboBox;
class TDkDBNavigator;
class TDKRXDBGrid;
class TForm;
class TGroupBox;
class TLabel;
class TPanel;

namespace KartKontrolleri {

// A caption; with AWidth a fixed-width one, centred on the row of a 22-pixel edit.
TLabel *Etiket(TComponent *AOwner, QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth = 0);
TDBEdit *DBEdit(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource, const char *AField,
                int ALeft, int ATop, int AWidth);
// Checked stores '1', unchecked '0'.
TDBCheckBox *DBCheckBox(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                        const char *AField, const QString &ACaption, int ALeft, int ATop, int AWidth);
// A choice from AItems that stores the value of the same line of AValues.
TDkDBComboBox *DBComboBox(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                          const char *AField, const QStringList &AItems, const QStringList &AValues, int ALeft,
                          int ATop, int AWidth);
TButton *Buton(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
               int AWidth, int AHeight = 26);
// A read-only grid named AName on ASource with the columns AKolonlar (field, title, width),
// and only those.
TDKRXDBGrid *Izgara(TComponent *AOwner, QWidget *AParent, const char *AName, TDataSource *ASource,
                    std::initializer_list<std::tuple<const char *, const char *, int>> AKolonlar);
TGroupBox *Grup(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop,
                int AWidth, int AHeight);
// The card's query AName on the hotel connection and its transaction (when the data module
// exists), with cached updates, on ASql.
TDkAdQuery *KartSorgusu(TComponent *AOwner, const char *AName, const QString &ASql);
// A panel without caption and bevel, aligned to AAlign (a TAlign value) with AHeight.
TPanel *Panel(TComponent *AOwner, QWidget *AParent, const char *AName, int AAlign, int AHeight);
// The card's header "DkFormHeader1": top-aligned, 31 pixels high, titled ATitle.
TDKFormHeader *Baslik(TForm *AForm, const QString &ATitle);
// The record navigator "DBNavigator1" filling AParent: the buttons AButtons (a set of
// NavBtn values) on ASource, stepping through table ATable by its key AKey.
TDkDBNavigator *Gezgin(TComponent *AOwner, QWidget *AParent, TDataSource *ASource, const QString &ATable,
                       const QString &AKey, unsigned AButtons);
// An action of the list; AShortCut as the shortcut texts read ("Ctrl+C", "Esc"; empty: none).
TAction *Aksiyon(TActionList *AList, const char *AName, const QString &ACaption, const QString &AShortCut,
                 std::function<void()> AExecute);
// The record actions of a card, in this order: previous, next, insert, delete, post, cancel,
// refresh. Insert to refresh press their button of the card's navigator ANavigator (read when
// the action runs: the card makes its navigator after its actions); previous and next do so
// too when AAdimlarGezginde, otherwise they do nothing themselves (the navigator takes their
// execute over) and have the shortcuts AOnceki and ASonraki.
std::tuple<TAction *, TAction *, TAction *, TAction *, TAction *, TAction *, TAction *>
KayitAksiyonlari(TActionList *AList, TDkDBNavigator *const &ANavigator, bool AAdimlarGezginde,
                 const QString &AOnceki = QString(), const QString &ASonraki = QString());
// Hides the main form's balloon hint, if it shows one.
void AnaFormBalonunuKapat();
// The end of a card's close: the card is freed, its form variable cleared (when it is this
// card) and the main form's balloon hint hidden.
template <class T> void KartKapandi(T *AKart, T *&AFormDegiskeni, TCloseAction &Action) {
  Action = caFree;
  if (AFormDegiskeni == AKart)
    AFormDegiskeni = nullptr;
  AnaFormBalonunuKapat();
}
// Enter in an edit, combo or check box of the form moves the focus to the next control
// (the form previews the keys). AKendi, when given, sees the key first and answers true
// when it took it (an edit with an Enter of its own).
void EnterIleIlerle(TForm *AForm, std::function<bool(QWidget *AOdak)> AKendi = {});

} // namespace KartKontrolleri
