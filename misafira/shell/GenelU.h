#pragma once
// Unit Genel: the routines every form of the hotel program shares.
//  - open-form routines: FormAc, FormAcModal, FormHazirla (GenelFormAc.cpp);
//  - document numbers and the logs: SayiDoldur, EvrakNoOlustur, SayacNoAl, SilmeLoguYaz,
//    EFaturaLogYaz, OnlineRezLogYaz (GenelSayacLog.cpp);
//  - the province and district table (GenelIlIlce.cpp), the start with the desktop session
//    (GenelBaslangic.cpp) and the queue of SQL checks TSqlKontrolExecute (GenelSqlKontrol.cpp).
#include "dklib/controls/DkGenelFormGoster.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TADConnection;
class TControl;
class TDataSet;
class TForm;

// The key chosen in a modal search dialog (0: none); the caller reads it and sets it
// back to 0.
extern long double SecilenBlKodu;
// The taken guest's or current account's name (ADI, a blank, SOYADI) and the account's
// trade name UNVANI, beside SecilenBlKodu.
extern QString SecilenAdSoyad;
extern QString SecilenUnvan;
// The workstation's message kind (1 message box, 2 balloon on the control), from
// ayar.ini MESAJ_TIPI.
extern std::int16_t GenelMesajTipi;

// The group forms: the kind of the groups they show ("CARI" current accounts, "KASAHR"
// cash movements), the parent group of the sub-group form, a group name waiting to be
// inserted when a group form opens (the forms clear it when they close), and whether group
// rows were saved since the group form last told the open forms to reload their lists.
extern QString GrupEntegrasyon;
extern QString SeciliGrupAdi;
extern QString BekleyenGrupAdi;
extern bool GruplarDegisti;

namespace Genel {

// ---------------------------------------------------------------------------------------
// Open-form routines.

// Opens (or shows again) a form of FClass as an MDI child of the main form through the
// general component's FormGoster, with the main form's rights check, header colours, tab
// bar and filter-extension popup; then prepares it (FormHazirla).
void FormAc(const TFormClass &FClass, TForm *&Form, bool Showing = true, bool MultiCreate = false,
            std::int16_t MultiCreateDurumKodu = -1, bool SinirsizMultiForm = false);
// Opens a form for modal use: created (or found) and prepared but not shown. With Modal
// false the caller shows it, reads what it needs, clears the variable and frees the form
// (0 is returned); with Modal true it is shown modally, freed, the variable cleared and
// the modal result returned.
int FormAcModal(const TFormClass &FClass, TForm *&Form, bool Modal, bool MultiCreate = false,
                std::int16_t MultiCreateDurumKodu = -1, bool SinirsizMultiForm = false);
// The same for a form variable of the form's own class.
template <class T>
void FormAc(T *&Form, bool Showing = true, bool MultiCreate = false, std::int16_t MultiCreateDurumKodu = -1,
            bool SinirsizMultiForm = false) {
  TForm *F = Form;
  FormAc(FormClassOf<T>(), F, Showing, MultiCreate, MultiCreateDurumKodu, SinirsizMultiForm);
  Form = static_cast<T *>(F);
}
template <class T>
int FormAcModal(T *&Form, bool Modal, bool MultiCreate = false, std::int16_t MultiCreateDurumKodu = -1,
                bool SinirsizMultiForm = false) {
  TForm *F = Form;
  const int R = FormAcModal(FormClassOf<T>(), F, Modal, MultiCreate, MultiCreateDurumKodu, SinirsizMultiForm);
  Form = static_cast<T *>(F);
  return R;
}
// Prepares a newly shown form: header colours and caption, the record navigators' user
// buttons and the main navigator, the tool bar.
void FormHazirla(TForm *Form);

// The database folder "Database_FB/" under the program folder (made when missing).
QString VeritabaniDizini();

// ---------------------------------------------------------------------------------------
// Small routines.

// For the i-th control (from 0): Left := i * 80 when SolaDiz; then Visible := flag i when
// Gorunurluk, else Enabled := flag i. A control without a flag is left as it is.
void ButonlariDuzenle(const QList<TControl *> &Butonlar, const QList<bool> &Durumlar, bool Gorunurluk,
                      bool SolaDiz);

// ---------------------------------------------------------------------------------------
// Document numbers and logs.

// The value's shortest decimal text, padded on the left with "0" to Width characters
// when Width is above 0; a longer text is never cut.
void SayiDoldur(int Width, long double Value, QString &Text);
// The number of SayiMetni (0 when it is none) padded to Basamak digits, with SabitMetin
// before it when Taraf is "SOL" (any case), else after it.
void EvrakNoOlustur(const QString &SabitMetin, const QString &SayiMetni, int Basamak, const QString &Taraf,
                    QString &Sonuc);
// The next number of the module's counter (SAYAC_TANIM): the prefix BASEK, the number
// OTONO padded with "0" to BSMKSAYI digits, the suffix SONEK; the counter is raised by
// one in the same statement and committed, so that no two workstations take the same
// number. "0" for a module without a counter. Runs on the data module's Ana_DB.
void SayacNoAl(const QString &Modul, QString &Sonuc);
// The same on another connection (a connection of a background thread).
void SayacNoAl(TADConnection *Connection, const QString &Modul, QString &Sonuc);
// One DELETE_LOG row for the record DataSet deletes, in DataSet's transaction, with the
// signed-in user, the computer name (at most 15 characters) and the server's date and
// time; committed by the rules of the data module's DelLog_Ds. Errors pass to the caller.
void SilmeLoguYaz(TDataSet *DataSet, const QString &Tablo, const QString &Islem, const QString &Kodu,
                  const QString &Aciklama);
// One EFATURA_LOG row (MODUL 4, the first 100 characters of Mesaj), committed; errors
// pass to the caller. Safe from a background thread: the callers take turns, and off the
// user-interface thread it writes through a connection (made from gDkThreadDBParams and
// gDkThreadStrParams) and a statement builder of its own.
void EFaturaLogYaz(const QString &Mesaj, int LogTipi);
// One line at the top of the online channel's log "OnlineOtelRezervasyon/Log.txt" in the
// program folder ("Bilgi" for kind 0, "Hata" for kind 1); the 500th line moves the whole
// log into "Arsiv/<yyyymmddhhnn>.txt" (a name already taken gets "_2", "_3", ...) and
// leaves Log.txt empty. Files are written whole; file errors pass to the caller.
void OnlineRezLogYaz(int Tur, const QString &SinifAdi, const QString &MetodAdi, const QString &Metin);

// ---------------------------------------------------------------------------------------
// Provinces and districts, start with the session.

// "<plate>,<PROVINCE>=<number>-<DISTRICT>", one line per district (939 lines), built by
// IlIlceTablosuYukle.
extern TStringList *IlIlceListesi;
// Builds IlIlceListesi (once; a second call rebuilds it).
void IlIlceTablosuYukle();
// One entry per province in table order: its name into Iller, its plate into Plakalar.
void IlListesiDoldur(TStrings *Iller, TStrings *Plakalar);
// The districts of the plate (none for an empty plate): names and numbers.
void IlceListesiDoldur(TStrings *Ilceler, TStrings *Numaralar, const QString &Plaka);
// Refills the district combo from the province chosen in the province combo (each
// combo's value list is its published list "Values", else "FieldList").
void IlceComboDoldur(TComponent *IlCombo, TComponent *IlceCombo);
// Registers a program to start with the session: the value Ad = Deger under the Run key
// (RunOnce with Bir_Kez) of the registry, and an autostart entry of the desktop.
void WindowsBaslangicKaydet(const QString &Ad, const QString &Deger, bool Bir_Kez);

} // namespace Genel

// ---------------------------------------------------------------------------------------
// The queue of SQL checks that dataset rules collect while a record changes and run in
// the record's transaction when it is saved.

struct TDataSqlKontrolExecute {
  TDataSet *DataSet = nullptr;
  QString SqlStr;
  int SIRA = 0;
};

class TSqlKontrolExecute : public TComponent {
public:
  explicit TSqlKontrolExecute(TComponent *AOwner = nullptr);
  ~TSqlKontrolExecute() override;
  QString ClassName() const override { return QStringLiteral("TSqlKontrolExecute"); }

  // Raises SIRA and appends the statement of the dataset.
  void Add(TDataSet *ADataSet, const QString &ASqlStr);
  // AIndex below 0: every entry of the dataset; otherwise the entry at AIndex when it is
  // the dataset's.
  void Delete(TDataSet *ADataSet, int AIndex);
  // Takes the dataset's entries out, sets SIRA to 0, and runs them in the order added as
  // one script in Connection's transaction (committed when Commit). A failing statement
  // raises the database error; statements that cannot run (no open connection, no general
  // component) raise too. Either way the entries are already out of the queue.
  void Execute(TADConnection *Connection, TDataSet *ADataSet, bool Commit);

  int SIRA = 0;
  const std::vector<TDataSqlKontrolExecute> &FKontrolList() const { return FList; }

private:
  std::vector<TDataSqlKontrolExecute> FList;
};

extern TSqlKontrolExecute *gSqlKontrolExecute;
