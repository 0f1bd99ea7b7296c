#pragma once
// What the backup, restore and maintenance forms share: their texts through the general
// component's translator, their message boxes, their look (font, header, panels, the
// busy animation of the progress panel) and the values they put in place on their
// component while a run shows.
#include <QString>

#include <utility>

class QProgressBar;
class QWidget;
class TComponent;
class TDKFormHeader;
class TDkGenelCmp;
class TForm;
class TPanel;
class TTimer;

namespace DkDBAdminForms {

// AText through the general component's translator (as it stands without one, "^M" as a
// line break).
QString Ceviri(TDkGenelCmp *ADkGenel, const QString &AText);

// The information box of the general component (without one, the platform's box with the
// program's title).
void Bilgi(TDkGenelCmp *ADkGenel, const QString &AText);
// A warning box titled ATitle with OK.
void Uyari(TDkGenelCmp *ADkGenel, const QString &ATitle, const QString &AText);
// A Yes/No question with the question icon; ANoDefault makes No the default button
// (Enter answers No). True for Yes.
bool Soru(TDkGenelCmp *ADkGenel, const QString &AText, bool ANoDefault);

// The forms' font, size and place.
void FormHazirla(TForm *AForm, const QString &AName, int AClientWidth, int AClientHeight);
// The title band with the form's caption.
TDKFormHeader *Baslik(TForm *AForm, const QString &ATitle);
// A panel without bevels, aligned as given.
TPanel *Panel(TComponent *AOwner, QWidget *AParent, const QString &AName, int AAlign);
// The busy bar of a progress panel (hidden until a run shows it).
QProgressBar *Animasyon(QWidget *AParent, int ALeft, int ATop, int AWidth);
// How long an automatic form stays after its run, in milliseconds: two seconds, for the
// user to read its last line. A test that waits for the form to close by itself shortens it.
extern int KapanisSuresi;
// The stopped "Timer1" of the automatic forms: once enabled, it closes AForm after
// KapanisSuresi.
TTimer *KapanisZamanlayicisi(TForm *AForm);

// The main window's caption (the program's title without a main form).
QString AnaPencereBasligi();

// A value replaced for a scope and put back after it.
template <class T> class TGeciciDeger {
public:
  TGeciciDeger(T &AVar, T AValue) : FVar(AVar), FOld(std::move(AVar)) { FVar = std::move(AValue); }
  ~TGeciciDeger() { FVar = std::move(FOld); }
  TGeciciDeger(const TGeciciDeger &) = delete;
  TGeciciDeger &operator=(const TGeciciDeger &) = delete;

private:
  T &FVar;
  T FOld;
};

} // namespace DkDBAdminForms
