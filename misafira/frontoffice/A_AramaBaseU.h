#pragma once
// TA_AramaBaseF: the common form of the search dialogs (staff, current accounts, bank
// accounts, agencies, guests, reservations). The user types part of a name or code, the
// dialog lists the matching rows of its table and hands the taken row back through the
// program-wide SecilenBlKodu (with SecilenAdSoyad and SecilenUnvan where a dialog sets them).
//
// A dialog describes itself with a TAramaTanimi: its rows (select and where line), the
// search columns with their expressions and the order of "Hepsi", the state groups with
// their conditions, the columns of the grid and the rules of typing, Enter and showing.
// The members add only the question before a row is taken and the hand-back.
//
// Keys: F2 "Filtrele", F3 "Temizle", Enter "Tamam", Esc "Vazgec"; Up and Down in the search
// edit move in the results. The "?" button of the status bar counts the rows into panel 1.
// The "Otomatik Filtre" box, the search column and the state groups are kept per user in
// the form storage. Closing hides the main form's balloon hint.
#include "platform/ui/Forms.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

class TAction;
class TActionList;
class TButton;
class TCheckBox;
class TDKRXDBGrid;
class TDataSet;
class TDataSource;
class TDkAdQuery;
class TEdit;
class TField;
class TJvFormStorage;
class TLabel;
class TPanel;
class TRadioGroup;
class TStatusBar;
class TTimer;

// One item of "Arama Kriteri": its caption and the column expression it searches.
struct TAramaKriteri {
  QString Baslik;
  QString Ifade;
};

// One item of a state group: caption and condition (empty: no condition).
struct TDurumSecenegi {
  QString Baslik;
  QString Sart;
};

// A state group: the radio group's component name and caption and its items; the last
// item adds no condition.
struct TDurumGrubu {
  QString Ad;
  QString Baslik;
  QList<TDurumSecenegi> Secenekler;
};

// A column of the result grid.
struct TGosterilenAlan {
  QString Alan;
  QString Baslik;
  int Genislik = 100;
};

// What a change of the search text does.
enum class TYaziKurali {
  Isaretle,           // note that the text changed (EnterIlk) only
  IsaretleFiltrele,   // note it; shown and "Otomatik Filtre" on: filter
  Filtrele,           // shown and "Otomatik Filtre" on: filter (EnterIlk not kept)
  AraliklaFiltrele,   // note it; "Otomatik Filtre" on: filter at most every 100 ms
};

// What Enter ("Tamam") does.
enum class TEnterKurali {
  FiltreleTekSatir, // after typing (grid not focused): filter, take the row only when one matches
  Banka,            // as FiltreleTekSatir when typed or rows are listed, else filter
  SatiriAl,         // take the current row
};

struct TAramaTanimi {
  // The rows: the first line (select and from; counting replaces it) and the where line.
  QString SecimSatiri;
  QString SartSatiri;
  // Table and key of the record count.
  QString SayimTablosu;
  QString SayimKodu;
  // Search columns without "Hepsi"; "Hepsi" follows them and searches all expressions
  // and HepsiEkIfadeler.
  QList<TAramaKriteri> Kriterler;
  QStringList HepsiEkIfadeler;
  // The default search column (Kriterler.size() is "Hepsi").
  int VarsayilanKriter = 0;
  // The order with "Hepsi".
  QString HepsiSirasi;
  QList<TDurumGrubu> DurumGruplari;
  QList<TGosterilenAlan> Alanlar;
  TYaziKurali YaziKurali = TYaziKurali::Isaretle;
  TEnterKurali EnterKurali = TEnterKurali::SatiriAl;
  // On show: the main window's caption; the search text emptied; SecilenBlKodu := 0.
  bool BaslikAnaFormdan = false;
  bool AramaMetniniBosalt = false;
  bool SecimiSifirla = false;
  // After filtering the search text is selected always (else only when shown and
  // "Otomatik Filtre" is off).
  bool MetniHepSec = false;
  // "Temizle" also counts the text as filtered (EnterIlk cleared).
  bool TemizleIsaretiSiler = false;
};

class TA_AramaBaseF : public TForm {
  Q_OBJECT
public:
  TA_AramaBaseF(TComponent *AOwner, const TAramaTanimi &ATanim);
  ~TA_AramaBaseF() override;

  // --- Controls.
  TPanel *PanelUst = nullptr;
  TLabel *LabelArama = nullptr;
  TEdit *EditARAMA = nullptr;
  TButton *BtnFiltrele = nullptr;
  TButton *BtnTemizle = nullptr;
  TCheckBox *CheckOTOFILTRE = nullptr;
  TPanel *PanelSol = nullptr;
  TRadioGroup *RadioAramaKriteri = nullptr;
  QList<TRadioGroup *> DurumGruplari;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TPanel *PanelAlt = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnVazgec = nullptr;
  TStatusBar *StatusBar1 = nullptr;
  TButton *BtnKayitSayisi = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *ActFiltrele = nullptr;
  TAction *ActTemizle = nullptr;
  TAction *ActTamam = nullptr;
  TAction *ActVazgec = nullptr;
  TDkAdQuery *Arama_Q = nullptr;
  TDataSource *Arama_S = nullptr;
  TJvFormStorage *FormStorage1 = nullptr;
  TTimer *TimerYazi = nullptr;

  // The search text changed since the last filtering.
  bool EnterIlk = false;

  // "Filtrele": the query built from the choices and the search text, opened.
  void Filtrele();
  // "Temizle": the search text emptied.
  void Temizle();
  // Enter: by the dialog's Enter rule.
  void Tamam();
  // "Tamam" button and double click: the current row taken (after the dialog's question).
  void SatiriAl();
  // "Vazgec": closed without a choice.
  void Vazgec();
  // The "?" button: the number of matching records into status panel 1.
  void KayitSayisiGoster();

  const TAramaTanimi &Tanim() const { return FTanim; }
  // The choice of a state group by its component name (-1 when there is none).
  int DurumSecimi(const QString &AAd) const;

protected:
  void DoShow() override;
  // Before the show steps (the bank dialog empties its extra condition).
  virtual void GosterimOncesi() {}
  // Text inserted after the where line (the bank dialog's extra condition).
  virtual QString EkSartMetni() const { return QString(); }
  // The query text is complete (the bank dialog registers its aliases).
  virtual void SorguHazir() {}
  // The question before a row is taken: false keeps the dialog open.
  virtual bool SatirOnayi() { return true; }
  // The hand-back of the current row.
  virtual void SatiriAktar() = 0;
  // The dialog's calculated fields (made once, beside the fields of its rows) and
  // their values for the current row.
  virtual void HesapliAlanlariEkle() {}
  virtual void HesapliAlanlariHesapla(TDataSet *) {}
  // What closing does with the form (freed by default).
  virtual void KapanisEylemi(TCloseAction &Action) { Action = caFree; }
  // Asks the general component a Yes/No question with the question icon and the given
  // preselected button (MB_DEFBUTTON1 Yes, MB_DEFBUTTON2 No); 6 is Yes.
  int Soru(const QString &AMesaj, int ADugme) const;
  // A fixed text of the dialog through the translation ("^M" a line break).
  static QString Ceviri(const QString &AMetin);

private:
  void KontrolleriYap();
  void AramaDegisti();
  void AramaTusu(WORD &Key);
  void AlanlariHazirla();
  void MetniSec();
  void Kapat(TModalResult AResult);
  bool Gorunur() const { return FGosteriliyor || isVisible(); }
  bool HepsiSecili() const;

  TAramaTanimi FTanim;
  bool FGosteriliyor = false;
  bool FAlanlarHazir = false;
  bool FHesapliEklendi = false;
  QList<TField *> FHesapliAlanlar;
  // The guest rule: the start of the last timed filtering.
  QElapsedTimer FSonYaziFiltresi;
};
