#pragma once
// TKayitKarti: what every record card of the accounts shares, wired on the card's main
// query, its navigator and its form: the rights by the module word (<word>EKLE, DUZENLE,
// SILME), the audit columns, the commit after a post or a delete, the rollback after a
// cancel, the delete question with the card's own refusals before it and its clean-up and
// log after it, the refusal of a row a posting rule wrote before the rights to edit and
// delete, the previous/next steps through the table by key and the close question.
// The card gives only its own rules through the hooks; the frame runs them at their place.
//
// Both card bases use it: a card makes one member of it after building its controls.
#include "platform/ui/Forms.h"

#include <QList>
#include <QString>

#include <functional>

class TDataSet;
class TDkAdQuery;
class TDkDBNavigator;
class TAction;

class TKayitKarti {
public:
  using TAdim = std::function<void(TDataSet *)>;

  struct TKurallar {
    TAdim BeforeInsert; // after the right, before the insert
    TAdim AfterInsert;  // after the audit columns: the card's defaults
    // Before the right to edit, and to delete while EntegrasyonSilmede is set: the refusal of
    // a row a posting rule wrote (its ENTEGRASYON), so that such a row is refused with its
    // own message whatever the user's rights.
    TAdim Entegrasyon;
    bool EntegrasyonSilmede = true;
    TAdim BeforeEdit;   // after the right: the card's refusals
    TAdim BeforePost;   // the checks, derived values, key and postings
    TAdim Silinebilir;  // before the delete question: refusals for dependent records
    TAdim Siliniyor;    // after a Yes: attachments, dependants and the deletion log
    TAdim Yenile;       // after scroll, post, cancel and delete: the dependent controls
  };

  // AModul: the word of the rights ("CARI", "CARIHR"); AKayitTarihi: the record date column
  // (KAYIT_TARIHI, or TARIHI where the table has none; empty: none).
  TKayitKarti(TForm *AForm, TDkAdQuery *AQuery, TDkDBNavigator *ANavigator, const QString &AModul,
              const QString &AKayitTarihi, TKurallar AKurallar);

  // The action's check for a record: none loaded "Öncelikle kayıt girişi yapınız.", editing
  // "Öncelikle kaydı tamamlayınız."; both on the navigator. False when refused.
  bool KayitHazir() const;
  // True when the card is editing or inserting.
  bool Duzenleniyor() const;
  // The close question: false when the card must stay open (Cancel, or a save that failed).
  bool KapanabilirMi() const;
  // The end of a card's close: caFree and the main form's balloon hint hidden.
  static void Kapandi(TCloseAction &Action);

  TDkAdQuery *Query() const { return FQuery; }
  // Detail queries saved with the main query as one unit: applied and committed in its
  // after-post and after-delete (after it, in this order), cancelled in its after-cancel.
  QList<TDataSet *> Ayrintilar;
  TDkDBNavigator *Navigator() const { return FNavigator; }

private:
  void Bagla();
  void Hak(int ADurum, const char *AEk) const;

  TForm *FForm;
  TDkAdQuery *FQuery;
  TDkDBNavigator *FNavigator;
  QString FModul;
  QString FKayitTarihi;
  TKurallar FKurallar;
};

// While false, deletions done by code ask no question.
extern bool gOnaySor;
// The record a card is to show when it is opened or shown again (0: none), and a second
// key handed with it (the bank movement card: the account, then the movement). The card
// that takes them resets them to 0.
extern qint64 gKartBlKodu;
extern qint64 gKartBlKodu2;
