/*
 * Loads rooms with their beds and guest lines into memory and shows them as dataset rows, icon
 * items, tree nodes or an occupancy chart. An entry sets the listing mode, builds the room query
 * and runs the load, which frees the old rooms, reads the new ones, then places the guest lines in
 * a fixed order, since a later line can overwrite its bed's state. The outputs work from that one
 * room list, so a load must come first, and room pointers last only until the next one. The window
 * modes also need the arrival and departure fields set beforehand.
 */
#include "misafira/frontoffice/OdaDurumClassU.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADDataSet.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <memory>

using namespace OdaDurumClass;

namespace {

// State and kind texts that are joined into what the user reads. CDolu starts with a space, while
// the double bed has two texts of its own, so that one guest in it reads differently from two.
// CYok is the kind of a bed the room does not have.
const QString CBos = QStringLiteral("Boş");
const QString CDolu = QStringLiteral(" Dolu");
const QString CBirDolu = QStringLiteral("1 Dolu");
const QString CCiftDolu = QStringLiteral("Dolu");
const QString CRezerve = QStringLiteral("Rezerve");
const QString CCift = QStringLiteral("Çift");
const QString CYok = QStringLiteral("Yok");

// The columns of the guest lines, read by the state and the window loads alike.
const QString CMisafirSecimi = QStringLiteral(
    "SELECT RM.BLKODU, RM.BLREZERVASYONKODU, RM.BLMUSTERIKODU, RM.ODASAHIBI, RM.BLODAKODU, RM.YATAKTIP AS YATAKNO,\n"
    "  RM.BLOKE, RM.DURUM, R.GELIS_TARIHI, R.GIDIS_TARIHI, R.GELIS_SAAT, R.GIDIS_SAAT,\n"
    "  M.BLKODU AS MUSTERI_KAYDI, M.ADI, M.SOYADI\n"
    "FROM REZERVASYON_MUSTERI RM\n"
    "LEFT JOIN REZERVASYON R ON RM.BLREZERVASYONKODU = R.BLRZKODU\n"
    "LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU\n");

// The four ways a stay (s, e) meets the window (S, E), half-open on date plus time:
// it holds the start, it holds the end, it holds both, or it lies inside.
QString AralikKosulu(const QString &AStart, const QString &AEnd, const QString &AS, const QString &AE) {
  // The markers %1 and %2 are the stay's start and end, %3 and %4 the window's. The end of a stay
  // is excluded: for a stay up to the 12th at 12:00, a window starting at that very instant fails
  // the first test, since 12:00 < 12:00 is false, and the other three as well. The four texts go
  // in with a single arg call, so a marker inside one of them would not be replaced again.
  return QStringLiteral("((%1 <= %3 AND %3 < %2) OR (%1 <= %4 AND %4 < %2) OR (%1 <= %3 AND %4 < %2) OR "
                        "(%3 <= %1 AND %4 > %2))")
      .arg(AStart, AEnd, AS, AE);
}

// Nearest integer, halves to the even neighbour.
int Yuvarla(double AValue) { return int(std::nearbyint(AValue)); }

QColor Renk(std::uint32_t AColor) { return ColorToQColor(AColor); }

// The engine owns its queries (a form's engine may outlive the main form at shutdown); they
// carry no component name, since several engines live side by side (the rack and the bed
// picker it opens).
TDkAdQuery *YeniSorgu() {
  // No owner is given, so the engine's destructor has to delete the query. Without the data module
  // it stays unconnected.
  auto *Q = new TDkAdQuery(nullptr);
  if (D_Genel) {
    Q->SetConnection(D_Genel->Ana_DB);
    Q->SetTransaction(D_Genel->Ana_TR);
  }
  return Q;
}

// The departure instant of a line as the short date and long time texts give it back:
// the typed date and time to the whole second; a line whose texts do not form a date and
// time raises the conversion error.
double AyrilisAni(const TMusteri &AMusteri) {
  // Days and the time of day add up to one number, the time as a fraction: noon is 0.5.
  // Milliseconds are dropped to match what the texts would give, so 11:30:45.500 counts as
  // 11:30:45.
  if (AMusteri.GidisGunu.isValid() && AMusteri.GidisZamani.isValid()) {
    const QTime T = AMusteri.GidisZamani;
    return QDateToDateTime(AMusteri.GidisGunu) + EncodeTime(T.hour(), T.minute(), T.second(), 0);
  }
  return StrToDateTime(AMusteri.GidisTarihi + QLatin1Char(' ') + AMusteri.GidisSaati);
}

// The fields of the guest-line query, looked up once per load.
struct TMisafirAlanlari {
  TField *BLKodu, *Rezervasyon, *Musteri, *OdaSahibi, *Oda, *YatakNo, *Bloke, *Durum;
  TField *GelisTarihi, *GidisTarihi, *GelisSaat, *GidisSaat, *MusteriKaydi, *Adi, *Soyadi;
  explicit TMisafirAlanlari(TDataSet *Q)
      : BLKodu(Q->FieldByName(QStringLiteral("BLKODU"))),
        Rezervasyon(Q->FieldByName(QStringLiteral("BLREZERVASYONKODU"))),
        Musteri(Q->FieldByName(QStringLiteral("BLMUSTERIKODU"))),
        OdaSahibi(Q->FieldByName(QStringLiteral("ODASAHIBI"))), Oda(Q->FieldByName(QStringLiteral("BLODAKODU"))),
        YatakNo(Q->FieldByName(QStringLiteral("YATAKNO"))), Bloke(Q->FieldByName(QStringLiteral("BLOKE"))),
        Durum(Q->FieldByName(QStringLiteral("DURUM"))), GelisTarihi(Q->FieldByName(QStringLiteral("GELIS_TARIHI"))),
        GidisTarihi(Q->FieldByName(QStringLiteral("GIDIS_TARIHI"))),
        GelisSaat(Q->FieldByName(QStringLiteral("GELIS_SAAT"))), GidisSaat(Q->FieldByName(QStringLiteral("GIDIS_SAAT"))),
        MusteriKaydi(Q->FieldByName(QStringLiteral("MUSTERI_KAYDI"))), Adi(Q->FieldByName(QStringLiteral("ADI"))),
        Soyadi(Q->FieldByName(QStringLiteral("SOYADI"))) {}
};

// Null becomes an invalid date, which callers recognise by isValid, instead of day zero of the
// date count.
QDate Gun(TField *F) { return F->IsNull() ? QDate() : DateTimeToQDate(F->AsDateTime()); }

// The texts of dates (short date) and times (long time) as the dataset writes them, each
// distinct value made once: the lines of a load share few days and fewer times.
class TTarihMetinleri {
public:
  QString Gun(const QDate &AGun) {
    if (!AGun.isValid())
      return QString();
    auto It = FGunler.constFind(AGun.toJulianDay());
    if (It == FGunler.constEnd())
      It = FGunler.insert(AGun.toJulianDay(), DateToStr(QDateToDateTime(AGun)));
    return *It;
  }
  QString Zaman(const QTime &AZaman) {
    if (!AZaman.isValid())
      return QString();
    auto It = FZamanlar.constFind(AZaman.msecsSinceStartOfDay());
    if (It == FZamanlar.constEnd())
      It = FZamanlar.insert(AZaman.msecsSinceStartOfDay(), TimeToStr(QTimeToDateTime(AZaman)));
    return *It;
  }

private:
  QHash<qint64, QString> FGunler;
  QHash<int, QString> FZamanlar;
};
// Null becomes an invalid time, so that a missing hour stays distinct from midnight.
QTime Zaman(TField *F) { return F->IsNull() ? QTime() : DateTimeToQTime(F->AsDateTime()); }

// The end of the load, whatever happened: cursor, dataset controls, icon view.
class TYuklemeSonu {
public:
  TYuklemeSonu() = default;
  ~TYuklemeSonu() {
    if (DataSet)
      DataSet->EnableControls();
    if (View) {
      View->EndUpdate();
      View->SetVisible(true);
    }
  }
  TYuklemeSonu(const TYuklemeSonu &) = delete;
  TYuklemeSonu &operator=(const TYuklemeSonu &) = delete;
  // Set once the controls are disabled, and once the view's update has begun.
  TDataSet *DataSet = nullptr;
  TEasyListview *View = nullptr;
};

// The wait notice of the general component on a form, ended in every case.
class TBeklemeBildirimi {
public:
  TBeklemeBildirimi(QWidget *AForm, const QString &AMesaj) : FForm(AForm) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormFiltreBasla(FForm, nullptr, AMesaj);
  }
  ~TBeklemeBildirimi() {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormFiltreBitir(FForm, nullptr);
  }
  TBeklemeBildirimi(const TBeklemeBildirimi &) = delete;
  TBeklemeBildirimi &operator=(const TBeklemeBildirimi &) = delete;

private:
  QWidget *FForm;
};

} // namespace

// ---------------------------------------------------------------------------------------
// Life cycle

TOdalarDurum::TOdalarDurum() {
  FQOdaKayit = YeniSorgu();
  FQMusteri = YeniSorgu();
  FQKullanAt = YeniSorgu();
  QMisafirListesi = YeniSorgu();
  FListeTuru = lstNormal;
  FGelisTarihi = FGidisTarihi = Date();
  FGelisSaat = FGidisSaat = Time();
  GruplarListesi = new TStringList();
}

TOdalarDurum::~TOdalarDurum() {
  OdalariSerbestBirak();
  // These are the reservation keys that tree nodes point to as their data. They are kept for the
  // engine's whole life, because a tree may still show nodes of an earlier fill; a tree that reads
  // them must not outlive the engine.
  for (TBLRzvKodu P : FBLRzvPointerList)
    delete P;
  FBLRzvPointerList.clear();
  for (TDkAdQuery *Q : {FQOdaKayit, FQMusteri, FQKullanAt, QMisafirListesi}) {
    Q->Close();
    delete Q;
  }
  delete GruplarListesi;
}

// Pointers handed out by GetOdaBilgi or stored in the icon view's items become invalid here, so
// nobody may keep one across a load. The current room pointer and the line count are reset with
// the list they describe.
void TOdalarDurum::OdalariSerbestBirak() {
  for (POdalar P : FPointerSayaciList)
    delete P;
  FPointerSayaciList.clear();
  FOdalarPointer = nullptr;
  FMusteriDiziCount = 0;
}

// True means that rooms are ordered and grouped by storey. That is also the answer when there is
// no main form or settings store, or when the stored text does not read as a boolean. The query,
// the load and the icon view each ask again, so the setting has to stay the same during a load.
bool TOdalarDurum::KatGruplu() const {
  if (!AnaF || !AnaF->FSAyar)
    return true;
  return StrToBoolDef(AnaF->FSAyar->GetStoredValue(QStringLiteral("REZ_KAT")).toString(), true);
}

// ---------------------------------------------------------------------------------------
// Entries

void TOdalarDurum::GetOdaDurumBilgi(bool /*BlokeGizle*/, bool KirliGizle, bool ArizaliGizle,
                                    TListelemeTuru ListelemeTuru) {
  // The mode must be set before the query is built, since both the query and the load branch on
  // it.
  FListeTuru = ListelemeTuru;
  TOdaFiltresi F;
  F.KirliGizle = KirliGizle;
  F.ArizaliGizle = ArizaliGizle;
  OdaSorgusuOlustur(F);
  OdalariYukle();
}

// The room, type, storey and state filters take effect only in the mode lstFilitreli; in another
// mode OdaSorgusuOlustur skips them. Blank texts do not filter, and Temizlik and Arizali filter
// only when 0 or 1: Temizlik 0 asks for clean rooms, Arizali 1 for faulty ones.
void TOdalarDurum::GrafikEasy(TListelemeTuru ListelemeTuru, const QString &OdaNo, const QString &OdaTip,
                              const QString &KatNo1, const QString &KatNo2, std::int16_t Temizlik,
                              std::int16_t Arizali) {
  FListeTuru = ListelemeTuru;
  TOdaFiltresi F;
  F.Filtreli = true;
  F.OdaNo = OdaNo;
  F.OdaTip = OdaTip;
  F.KatNo1 = KatNo1;
  F.KatNo2 = KatNo2;
  F.Temizlik = Temizlik;
  F.Arizali = Arizali;
  OdaSorgusuOlustur(F);
  OdalariYukle();
}

// Searches only the rooms of the last load, so a room its filters left out gives nullptr just like
// an unknown one. The match on the number is exact, including case.
POdalar TOdalarDurum::GetOdaBilgi(const QString &AOdaNo) const {
  for (POdalar P : FPointerSayaciList)
    if (P->OdaNo == AOdaNo)
      return P;
  return nullptr;
}

POdalar TOdalarDurum::GetOdaBilgi(std::int64_t BLKodu) const {
  for (POdalar P : FPointerSayaciList)
    if (P->BLKODU == BLKodu)
      return P;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Room query

namespace {

// The guest lines of a kind of room-key list: 0 all lines, 1 checked in, 2 checked out,
// 3 reserved, 4 and 7 checked in or reserved, 5 cancelled, 6 checked out or cancelled,
// 8 blocking and not cancelled, 9 not blocking.
QString OdaKodSecimi(int AKind) {
  QString Kosul;
  switch (AKind) {
  case 1: Kosul = QStringLiteral("DURUM=0"); break;
  case 2: Kosul = QStringLiteral("DURUM=1"); break;
  case 3: Kosul = QStringLiteral("DURUM=2"); break;
  case 4:
  case 7: Kosul = QStringLiteral("(DURUM=0 OR DURUM=2)"); break;
  case 5: Kosul = QStringLiteral("DURUM=3"); break;
  case 6: Kosul = QStringLiteral("(DURUM=1 OR DURUM=3)"); break;
  case 8: Kosul = QStringLiteral("(BLOKE=1 AND DURUM<>3)"); break;
  case 9: Kosul = QStringLiteral("BLOKE=0"); break;
  default: break;
  }
  return QStringLiteral("SELECT DISTINCT BLODAKODU FROM REZERVASYON_MUSTERI WHERE BLODAKODU IS NOT NULL") +
         (Kosul.isEmpty() ? QString() : QStringLiteral(" AND ") + Kosul);
}

} // namespace

// Returns the keys as text for an SQL list, for example "3,7,12". With no keys it gives "0",
// because an empty pair of brackets after IN is not valid SQL.
QString TOdalarDurum::OdaKodListesi(int AKind) {
  FQKullanAt->Close();
  FQKullanAt->SQL()->SetText(OdaKodSecimi(AKind));
  FQKullanAt->Open();
  QStringList Kodlar;
  // Taken after Open, and valid only until the Close below. The query is a scratch one that
  // YatakDoluluklari uses too, so it is closed before returning.
  TField *F = FQKullanAt->Fields()[0];
  for (FQKullanAt->First(); !FQKullanAt->Eof(); FQKullanAt->Next())
    Kodlar << QString::number(F->AsLargeInt());
  FQKullanAt->Close();
  return Kodlar.isEmpty() ? QStringLiteral("0") : Kodlar.join(QLatin1Char(','));
}

// Collects the lines of the statement and, beside them, the values to bind, so that user text goes
// into parameters and not into the SQL itself. The query is left closed; OdalariYukle opens it.
void TOdalarDurum::OdaSorgusuOlustur(const TOdaFiltresi &AFiltre) {
  QStringList Sql;
  Sql << QStringLiteral("SELECT ODABLKODU, ODANO, KAT, TELEFON, TDURUM, ODA_TIP,");
  QStringList Yataklar;
  // Both %1 markers in a text are replaced by the same number, so bed 3 gives COALESCE(YTIP3,'0')
  // AS YTIP3. The aliases keep the column names that OdalariYukle looks up.
  for (int N = 1; N <= 10; ++N)
    Yataklar << QStringLiteral("COALESCE(YTIP%1,'0') AS YTIP%1").arg(N);
  for (int N = 1; N <= 10; ++N)
    Yataklar << QStringLiteral("COALESCE(YCESIT%1,0) AS YCESIT%1").arg(N);
  Sql << QStringLiteral("  ") + Yataklar.join(QStringLiteral(", ")) + QLatin1Char(',');
  Sql << QStringLiteral("  COALESCE(ARIZALI,0) AS ARIZALI, COALESCE(BLOKEAKTIF,0) AS BLOKEAKTIF");
  // The condition that is always true lets each later one start with AND, whichever of them are
  // present.
  Sql << QStringLiteral("FROM ODA_KAYIT WHERE 1=1");
  struct TDeger {
    QString Ad;
    QString Metin;
    bool Sayi;
  };
  QList<TDeger> Degerler;
  if (AFiltre.KirliGizle)
    Sql << QStringLiteral("AND TDURUM = 0");
  if (AFiltre.ArizaliGizle)
    Sql << QStringLiteral("AND ARIZALI = 0");
  if (!FOdaTipi.trimmed().isEmpty()) {
    // Several types are kept joined by "|" (a stay across rooms of several types, a booking
    // of the online channel): a room of any of them.
    QStringList Adlar;
    const QStringList Tipler = FOdaTipi.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Each type gets a numbered parameter: "A|B" becomes ODA_TIP IN (:ODATIPI0, :ODATIPI1) with
    // the values A and B. A text of separators alone yields no types, and then no condition is
    // added, since an empty IN list would not be valid.
    for (int I = 0; I < Tipler.size(); ++I) {
      const QString Ad = QStringLiteral("ODATIPI%1").arg(I);
      Adlar << QLatin1Char(':') + Ad;
      Degerler.append({Ad, Tipler.at(I).trimmed(), false});
    }
    if (!Adlar.isEmpty())
      Sql << QStringLiteral("AND ODA_TIP IN (%1)").arg(Adlar.join(QStringLiteral(", ")));
  }
  // the room keys of the guest lines are chosen by the database itself: a written-out list
  // of keys stops at the engine's limit of 1500 values
  switch (FListeTuru) {
  case lstDoluOdalar:
    Sql << QStringLiteral("AND ODABLKODU IN (%1)").arg(OdaKodSecimi(1));
    break;
  case lstBosOdalar:
    // A room counts as empty here when no guest line of it is checked in or reserved, whatever the
    // dates of that line are.
    Sql << QStringLiteral("AND ODABLKODU NOT IN (%1)").arg(OdaKodSecimi(4));
    break;
  case lstRezerveliOdalar:
    Sql << QStringLiteral("AND ODABLKODU IN (%1)").arg(OdaKodSecimi(3));
    break;
  case lstFilitreli:
    // GetOdaDurumBilgi can pass this mode without filter values; the flag keeps its default ones
    // from being taken as filters.
    if (!AFiltre.Filtreli)
      break;
    if (!AFiltre.OdaNo.trimmed().isEmpty()) {
      Sql << QStringLiteral("AND ODANO = :ODANO");
      Degerler.append({QStringLiteral("ODANO"), AFiltre.OdaNo, false});
    }
    if (!AFiltre.OdaTip.trimmed().isEmpty()) {
      Sql << QStringLiteral("AND ODA_TIP = :ODATIP");
      Degerler.append({QStringLiteral("ODATIP"), AFiltre.OdaTip, false});
    }
    if (!AFiltre.KatNo1.trimmed().isEmpty()) {
      Sql << QStringLiteral("AND KAT >= :KATNO1");
      Degerler.append({QStringLiteral("KATNO1"), AFiltre.KatNo1.trimmed(), true});
    }
    if (!AFiltre.KatNo2.trimmed().isEmpty()) {
      Sql << QStringLiteral("AND KAT <= :KATNO2");
      Degerler.append({QStringLiteral("KATNO2"), AFiltre.KatNo2.trimmed(), true});
    }
    if (AFiltre.Temizlik == 0 || AFiltre.Temizlik == 1) {
      Sql << QStringLiteral("AND TDURUM = :TEMIZLIK");
      Degerler.append({QStringLiteral("TEMIZLIK"), QString::number(AFiltre.Temizlik), true});
    }
    if (AFiltre.Arizali == 0 || AFiltre.Arizali == 1) {
      Sql << QStringLiteral("AND ARIZALI = :ARIZA");
      Degerler.append({QStringLiteral("ARIZA"), QString::number(AFiltre.Arizali), true});
    }
    break;
  default:
    break;
  }
  Sql << (KatGruplu() ? QStringLiteral("ORDER BY KAT, ODANO") : QStringLiteral("ORDER BY ODANO"));
  FQOdaKayit->Close();
  FQOdaKayit->SQL()->SetText(Sql.join(QLatin1Char('\n')));
  // Done after the text is set, because the parameters are found by the names in it. Numeric
  // values pass through StrToInt, so a storey filter that is not a whole number raises the
  // conversion error here.
  for (const TDeger &D : Degerler) {
    TParam *P = FQOdaKayit->ParamByName(D.Ad);
    if (D.Sayi)
      P->SetAsInteger(StrToInt(D.Metin));
    else
      P->SetAsString(D.Metin);
  }
}

// ---------------------------------------------------------------------------------------
// Load

void TOdalarDurum::OdalariYukle() {
  // Declared before Son and therefore destroyed after it, so the guard lasts until the view and
  // the controls are back.
  const TCursorGuard Kum(crHourGlass);
  OdalariSerbestBirak();
  // The storey and group pairs must go along with the view's groups, or OdaOgesiEkle would file
  // rooms under indexes from the last load.
  GruplarListesi->Clear();
  TDataSet *Ds = FMemoryDataTable;
  TEasyListview *View = FEasyListView;
  if (View) {
    View->Items()->Clear();
    View->Groups()->Clear();
  }
  // the cleanup of the load runs however it ends
  TYuklemeSonu Son;
  if (View) {
    View->BeginUpdate();
    Son.View = View;
    if (!KatGruplu()) {
      // Without storeys this is the first and only group, index 0, which is the index OdaOgesiEkle
      // then uses for its rooms.
      View->Groups()->Add(QStringLiteral("Rezervasyon Kontrol"));
      View->SetVisible(false);
    }
  }
  if (Ds) {
    Ds->Close();
    Ds->DisableControls();
    // Registered before Open, so that the controls are enabled again even if opening raises an
    // error.
    Son.DataSet = Ds;
    Ds->Open();
  }

  FQOdaKayit->Open();
  TField *FKod = FQOdaKayit->FieldByName(QStringLiteral("ODABLKODU"));
  TField *FNo = FQOdaKayit->FieldByName(QStringLiteral("ODANO"));
  TField *FKat = FQOdaKayit->FieldByName(QStringLiteral("KAT"));
  TField *FTip = FQOdaKayit->FieldByName(QStringLiteral("ODA_TIP"));
  TField *FTel = FQOdaKayit->FieldByName(QStringLiteral("TELEFON"));
  TField *FTDurum = FQOdaKayit->FieldByName(QStringLiteral("TDURUM"));
  TField *FAriza = FQOdaKayit->FieldByName(QStringLiteral("ARIZALI"));
  TField *FBloke = FQOdaKayit->FieldByName(QStringLiteral("BLOKEAKTIF"));
  TField *FYTip[10], *FYCesit[10];
  for (int N = 1; N <= 10; ++N) {
    FYTip[N - 1] = FQOdaKayit->FieldByName(QStringLiteral("YTIP%1").arg(N));
    FYCesit[N - 1] = FQOdaKayit->FieldByName(QStringLiteral("YCESIT%1").arg(N));
  }
  for (FQOdaKayit->First(); !FQOdaKayit->Eof(); FQOdaKayit->Next()) {
    auto *P = new TOdalar;
    // The list takes the room before its fields are read, so a failing read leaves no room without
    // an owner.
    FPointerSayaciList.append(P);
    FOdalarPointer = P;
    P->BLKODU = FKod->AsLargeInt();
    P->OdaNo = FNo->AsString();
    P->Kat = FKat->AsInteger();
    P->OdaTip = FTip->AsString();
    P->Telefon = FTel->AsString();
    P->OdadaKalanSayisi = 0;
    P->OdaBlokeli = false;
    // Only 0 is clean; another value of the column makes the room dirty.
    P->Temiz = FTDurum->AsInteger() == 0;
    P->Arizali = FAriza->AsInteger() == 1;
    P->BlokeAktif = std::int16_t(FBloke->AsInteger());
    YataklariHazirla(P, FYTip, FYCesit);
  }
  FQOdaKayit->Close();

  // the guest lines of all rooms in one read, each room's in the order of its mode
  if (FListeTuru == lstTarihAraligiYatay || FListeTuru == lstTarihAraligiDusey)
    MisafirleriAraliktaYukle();
  else
    MisafirleriYukle();

  // The horizontal window mode writes one row per room with a column for each bed. The other
  // modes, the vertical window among them, write one row per guest line.
  if (!FPointerSayaciList.isEmpty() && Ds) {
    if (FListeTuru == lstTarihAraligiYatay)
      YatakSutunlarinaAktar();
    else
      ListeyeAktar();
  }
  if (View)
    OdaOgesiEkle();
}

// Beds are numbered 1 to 10 in the room's arrays, while the field arrays start at 0, hence the N -
// 1. First each bed is set to "not there, empty, no guest"; then those whose YTIP is "1" are
// marked as present and get their kind, 0 single or 1 double. An undefined bed keeps the kind
// "Yok".
void TOdalarDurum::YataklariHazirla(POdalar AOda, TField *const *AYTip, TField *const *AYCesit) {
  TYatak &Y = AOda->Yatak;
  for (int N = 1; N <= 10; ++N) {
    Y.YatakTanimli[N] = false;
    Y.YatakCesit[N] = CYok;
    Y.YatakDoluBos[N] = CBos;
    Y.Musteri[N] = QStringLiteral("-");
    Y.KacKisiYatiyor[N] = 0;
  }
  for (int N = 1; N <= 10; ++N) {
    if (AYTip[N - 1]->AsString() != QLatin1String("1"))
      continue;
    Y.YatakTanimli[N] = true;
    switch (AYCesit[N - 1]->AsInteger()) {
    case 0: Y.YatakCesit[N] = QStringLiteral("Tek"); break;
    case 1: Y.YatakCesit[N] = CCift; break;
    default: Y.YatakCesit[N] = QString(); break;
    }
  }
  AOda->OdadaKalanSayisi = 0;
}

// The mode also narrows the lines: the occupied list takes checked-in ones only and the reserved
// list reserved ones only, so a room's guest count leaves out its lines in other states.
// Checked-out lines do not come through this read.
void TOdalarDurum::MisafirleriYukle() {
  QString Durum;
  switch (FListeTuru) {
  case lstDoluOdalar: Durum = QStringLiteral("RM.DURUM = 0"); break;
  case lstRezerveliOdalar: Durum = QStringLiteral("RM.DURUM = 2"); break;
  default: Durum = QStringLiteral("(RM.DURUM = 0 OR RM.DURUM = 2)"); break;
  }
  FQMusteri->Close();
  FQMusteri->SQL()->SetText(CMisafirSecimi + QStringLiteral("WHERE RM.BLODAKODU IS NOT NULL AND ") + Durum);
  MisafirSatirlariniYerlestir(false);
}

// Takes the lines whose stay meets the window, whatever their state except cancelled. Checked-out
// lines are therefore included, and MisafirEkle has to decide whether they still hold their bed.
void TOdalarDurum::MisafirleriAraliktaYukle() {
  double S = 0, E = 0;
  // Joins each date with its time into S and E, the two instants that are compared with the stay's
  // joined date and time.
  TD_Genel::SetTarihveSaattenTarihliSaat(FGelisTarihi, FGelisSaat, FGidisTarihi, FGidisSaat, S, E);
  FQMusteri->Close();
  FQMusteri->SQL()->SetText(
      CMisafirSecimi + QStringLiteral("WHERE RM.BLODAKODU IS NOT NULL AND RM.DURUM <> 3 AND\n") +
      AralikKosulu(QStringLiteral("(R.GELIS_TARIHI + R.GELIS_SAAT)"), QStringLiteral("(R.GIDIS_TARIHI + R.GIDIS_SAAT)"),
                   QStringLiteral(":S"), QStringLiteral(":E")));
  FQMusteri->ParamByName(QStringLiteral("S"))->SetAsSQLTimeStamp(S);
  FQMusteri->ParamByName(QStringLiteral("E"))->SetAsSQLTimeStamp(E);
  MisafirSatirlariniYerlestir(true);
}

// Expects FQMusteri to hold its text and parameter values. Reads its lines, sorts them and gives
// them to MisafirEkle room by room. AGelisSirasi puts the arrival date before the bed in the
// order.
void TOdalarDurum::MisafirSatirlariniYerlestir(bool AGelisSirasi) {
  // Maps a room's key to its index in the list, so that a line finds its room without a search.
  // The index also serves as the first sort key, which keeps the rooms in the order they were
  // loaded.
  QHash<std::int64_t, int> Odalar;
  Odalar.reserve(FPointerSayaciList.size());
  for (int I = 0; I < FPointerSayaciList.size(); ++I)
    Odalar.insert(FPointerSayaciList[I]->BLKODU, I);
  // The lines are read as they come and placed in each room's order: by bed (null first,
  // as the database orders it), in the window modes by arrival date first; the line key
  // keeps equal ones in a fixed order. A line's state depends on those placed before it.
  struct TSira {
    int Oda;
    qint64 Gelis;
    int Yatak;
    qint64 Kod;
    bool Bloke;
    TMusteri Musteri;
  };
  std::vector<TSira> Satirlar;
  FQMusteri->Open();
  Satirlar.reserve(size_t(FQMusteri->RecordCount()));
  const TMisafirAlanlari A(FQMusteri);
  const QString KayitYok = QStringLiteral("KAYITLI MÜŞTERİ YOK");
  TTarihMetinleri Metinler;
  for (FQMusteri->First(); !FQMusteri->Eof(); FQMusteri->Next()) {
    // The guest read does not repeat the room filters, so lines of rooms that were filtered out
    // arrive here and are dropped.
    const int Oda = Odalar.value(A.Oda->AsLargeInt(), -1);
    if (Oda < 0)
      continue;
    TMusteri M;
    M.BLKodu = A.BLKodu->AsLargeInt();
    M.BLREZERVASYONKODU = A.Rezervasyon->AsLargeInt();
    M.GelisGunu = Gun(A.GelisTarihi);
    M.GidisGunu = Gun(A.GidisTarihi);
    M.GelisZamani = Zaman(A.GelisSaat);
    M.GidisZamani = Zaman(A.GidisSaat);
    M.GelisTarihi = Metinler.Gun(M.GelisGunu);
    M.GelisSaati = Metinler.Zaman(M.GelisZamani);
    M.GidisTarihi = Metinler.Gun(M.GidisGunu);
    M.GidisSaati = Metinler.Zaman(M.GidisZamani);
    M.Durum = A.Durum->AsInteger();
    M.BLMusteriKodu = A.Musteri->AsLargeInt();
    M.Bloke = M.Durum == 3 ? 0 : std::int16_t(A.Bloke->AsInteger());
    M.OdaSahibi = std::int16_t(A.OdaSahibi->AsInteger());
    M.YatakNo = std::int16_t(A.YatakNo->AsInteger());
    M.MusteriAdSoyad = A.MusteriKaydi->IsNull() ? KayitYok : A.Adi->AsString() + QLatin1Char(' ') + A.Soyadi->AsString();
    // Outside the window modes each line gets 0, so the arrival ties and the bed decides. In a
    // window mode a line without an arrival date also gets 0 and comes first in its room.
    const qint64 Gelis = AGelisSirasi && M.GelisGunu.isValid() ? M.GelisGunu.toJulianDay() : 0;
    // The smallest int puts a null bed ahead of real numbers, including 0.
    const int Yatak = A.YatakNo->IsNull() ? std::numeric_limits<int>::min() : M.YatakNo;
    Satirlar.push_back({Oda, Gelis, Yatak, M.BLKodu, A.Bloke->AsInteger() == 1, std::move(M)});
  }
  FQMusteri->Close();
  // The comparison takes room, arrival, bed and line key in turn. For bed 2 in a window mode, a
  // stay arriving on the 10th is placed before one arriving on the 12th, so the later one decides
  // the text the bed ends up with.
  std::sort(Satirlar.begin(), Satirlar.end(), [](const TSira &X, const TSira &Y) {
    return std::tie(X.Oda, X.Gelis, X.Yatak, X.Kod) < std::tie(Y.Oda, Y.Gelis, Y.Yatak, Y.Kod);
  });
  for (TSira &S : Satirlar) {
    const POdalar P = FPointerSayaciList[S.Oda];
    // One blocking line is enough to mark the room, and no later line takes the mark away.
    if (S.Bloke)
      P->OdaBlokeli = true; // cancelled lines too
    FOdalarPointer = P;
    MisafirEkle(P, std::move(S.Musteri));
  }
}

// ABed must lie within 1 to 10, and the bed's count must already include the line being placed.
// The first line in a double bed then gives "1 Dolu" and the second "Dolu"; beds of another kind
// get the plain text whatever the count.
QString TOdalarDurum::DoluMetni(const TYatak &AYatak, int ABed) const {
  if (AYatak.YatakCesit[ABed] == CCift)
    return AYatak.KacKisiYatiyor[ABed] >= 2 ? CCiftDolu : CBirDolu;
  return CDolu;
}

// Adds the line to its room and lets it overwrite the name and state of its bed, so the last line
// placed in a bed wins. Calls must therefore come in the order that MisafirSatirlariniYerlestir
// sorts.
void TOdalarDurum::MisafirEkle(POdalar AOda, TMusteri AMusteri) {
  AOda->Musteri.push_back(std::move(AMusteri));
  // Read from the stored copy, because the parameter has just been moved from. The reference holds
  // until the next line is added to this room.
  const TMusteri &M = AOda->Musteri.back();
  // a bed number above 10 lies outside the room's beds: the line counts for the room only
  const int Bed = M.YatakNo < 1 ? 1 : M.YatakNo;
  if (Bed <= 10) {
    TYatak &Y = AOda->Yatak;
    Y.Musteri[Bed] = M.MusteriAdSoyad;
    // Has to rise before the switch, since DoluMetni reads it to tell one guest in a double bed
    // from two.
    Y.KacKisiYatiyor[Bed] += 1;
    switch (M.Durum) {
    case 0: Y.YatakDoluBos[Bed] = DoluMetni(Y, Bed); break;
    // A checked-out line frees its bed only if it left no later than FGelisTarihi. With that at
    // midnight of the 12th, a departure on the 11th at 11:00 gives an empty bed, one on the 12th
    // at 11:00 an occupied one. AyrilisAni may raise the conversion error here.
    case 1: Y.YatakDoluBos[Bed] = AyrilisAni(M) <= FGelisTarihi ? CBos : DoluMetni(Y, Bed); break;
    case 2: Y.YatakDoluBos[Bed] = CRezerve; break;
    case 3: Y.YatakDoluBos[Bed] = CBos; break;
    default: break;
    }
  }
  AOda->OdadaKalanSayisi += 1;
  FMusteriDiziCount += 1;
}

// ---------------------------------------------------------------------------------------
// Memory dataset

namespace {

// For columns the dataset must have, as opposed to VarsaYaz, which passes over a column that this
// form's dataset does not define.
void Yaz(TDataSet *Ds, const char *AAlan, const Variant &AValue) {
  Ds->FieldByName(QString::fromLatin1(AAlan))->SetValue(AValue);
}

void VarsaYaz(TDataSet *Ds, const QString &AAlan, const Variant &AValue) {
  if (TField *F = Ds->FindField(AAlan))
    F->SetValue(AValue);
}

QString ArizaMetni(POdalar P) { return P->Arizali ? QStringLiteral("Arızalı") : QStringLiteral("-"); }
QString TemizlikMetni(POdalar P) { return P->Temiz ? QStringLiteral("Temiz") : QStringLiteral("Kirli"); }

} // namespace

// Needs the dataset open and the bed states final, as OdalariYukle arranges before the call.
void TOdalarDurum::ListeyeAktar() {
  // One row for every guest line of a room that lies in one of its beds, so that each guest
  // of a room shows (and prints); a room without such a line has one row of its own.
  TDataSet *Ds = FMemoryDataTable;
  for (POdalar P : FPointerSayaciList) {
    // Appends a row and fills the room's columns, but leaves the row unposted: the caller may
    // overwrite YATAKNO and ODANOSTR and then has to post. ODANO receives the room's key, while
    // the number people see goes to ODANOSTR.
    auto Oda = [&] {
      Ds->Append();
      Yaz(Ds, "KALAN", P->OdadaKalanSayisi);
      Yaz(Ds, "ODANOSTR", P->OdaNo);
      Yaz(Ds, "ODANO", qlonglong(P->BLKODU));
      Yaz(Ds, "ODA_TIP", P->OdaTip);
      Yaz(Ds, "TELEFON", P->Telefon);
      VarsaYaz(Ds, QStringLiteral("KAT"), P->Kat);
      Yaz(Ds, "YATAKNO", QStringLiteral(" » Boş « "));
      Yaz(Ds, "ARIZALI", ArizaMetni(P));
      Yaz(Ds, "TDURUM_STR", TemizlikMetni(P));
      VarsaYaz(Ds, QStringLiteral("OdaBlokeAktif"), int(P->BlokeAktif));
      VarsaYaz(Ds, QStringLiteral("Blokeli"), P->OdaBlokeli);
    };
    bool Satir = false;
    for (const TMusteri &M : P->Musteri) {
      // lines without a bed, or with one outside the room's ten, give no row
      if (M.YatakNo < 1 || M.YatakNo > 10)
        continue;
      const int Bed = M.YatakNo;
      Oda();
      // The text is the bed's final state, not that of this one line, so two lines in the same bed
      // show the same words. One guest in a double bed gives "1 Dolu Çift".
      Yaz(Ds, "YATAKNO", P->Yatak.YatakDoluBos[Bed] + QLatin1Char(' ') + P->Yatak.YatakCesit[Bed]);
      // Room 101 with a guest in bed 2 reads "101 » Y-2 « ".
      Yaz(Ds, "ODANOSTR", P->OdaNo + QStringLiteral(" » Y-") + QString::number(Bed) + QStringLiteral(" « "));
      Yaz(Ds, "BLRZKODU", qlonglong(M.BLREZERVASYONKODU));
      Yaz(Ds, "MISAFIR", M.MusteriAdSoyad);
      Yaz(Ds, "GELTARIH", M.GelisTarihi);
      Yaz(Ds, "GELSAAT", M.GelisSaati);
      Yaz(Ds, "GIDTARIH", M.GidisTarihi);
      Yaz(Ds, "GIDSAAT", M.GidisSaati);
      Ds->Post();
      Satir = true;
    }
    if (!Satir) {
      Oda();
      Ds->Post();
    }
  }
}

// Writes one row per room, with each bed's text in Y1 to Y10 and its guest in Y1KALAN to Y10KALAN.
// Fields are looked up once before the loop. Apart from ODANO and ODANOSTR the columns are
// optional, so a dataset with fewer bed columns still works.
void TOdalarDurum::YatakSutunlarinaAktar() {
  TDataSet *Ds = FMemoryDataTable;
  TField *FOdaNo = Ds->FieldByName(QStringLiteral("ODANO"));
  TField *FOdaNoStr = Ds->FieldByName(QStringLiteral("ODANOSTR"));
  // Eleven slots let the bed number be the index; slot 0 stays null and is not used.
  TField *FY[11] = {};
  TField *FYKalan[11] = {};
  for (int N = 1; N <= 10; ++N) {
    FY[N] = Ds->FindField(QStringLiteral("Y%1").arg(N));
    FYKalan[N] = Ds->FindField(QStringLiteral("Y%1KALAN").arg(N));
  }
  TField *FKalan = Ds->FindField(QStringLiteral("KALAN"));
  TField *FKat = Ds->FindField(QStringLiteral("KAT"));
  TField *FTel = Ds->FindField(QStringLiteral("TELEFON"));
  TField *FAriza = Ds->FindField(QStringLiteral("ARIZALI"));
  TField *FTemiz = Ds->FindField(QStringLiteral("TDURUM_STR"));
  TField *FTip = Ds->FindField(QStringLiteral("ODA_TIP"));
  TField *FBlokeAktif = Ds->FindField(QStringLiteral("OdaBlokeAktif"));
  TField *FBlokeli = Ds->FindField(QStringLiteral("Blokeli"));
  for (POdalar P : FPointerSayaciList) {
    const TYatak &Y = P->Yatak;
    Ds->Append();
    FOdaNo->SetValue(qlonglong(P->BLKODU));
    FOdaNoStr->SetValue(P->OdaNo);
    for (int N = 1; N <= 10; ++N) {
      if (FY[N]) {
        QString T;
        // A bed the room has shows state and kind, such as "Boş Tek". One it lacks shows "Yok",
        // unless a guest line was placed there anyway; then the state alone appears, so that the
        // guest is not hidden.
        if (Y.YatakTanimli[N])
          T = Y.YatakDoluBos[N] + QLatin1Char(' ') + Y.YatakCesit[N];
        else if (Y.KacKisiYatiyor[N] < 1)
          T = CYok;
        else
          T = Y.YatakDoluBos[N];
        FY[N]->SetValue(T);
      }
      if (FYKalan[N])
        FYKalan[N]->SetValue(Y.Musteri[N]);
    }
    if (FKalan)
      FKalan->SetValue(P->OdadaKalanSayisi);
    if (FKat)
      FKat->SetValue(P->Kat);
    if (FTel)
      FTel->SetValue(P->Telefon);
    if (FAriza)
      FAriza->SetValue(ArizaMetni(P));
    if (FTemiz)
      FTemiz->SetValue(TemizlikMetni(P));
    if (FTip)
      FTip->SetValue(P->OdaTip);
    if (FBlokeAktif)
      FBlokeAktif->SetValue(int(P->BlokeAktif));
    if (FBlokeli)
      FBlokeli->SetValue(P->OdaBlokeli);
    Ds->Post();
  }
  // Goes back to the first room, since appending leaves the cursor on the last.
  Ds->First();
}

// ---------------------------------------------------------------------------------------
// Icon view and tree

void TOdalarDurum::OdaOgesiEkle() {
  const bool Gruplu = KatGruplu();
  for (POdalar P : FPointerSayaciList) {
    int Grup = 0;
    if (Gruplu) {
      const QString Kat = QString::number(P->Kat);
      // GruplarListesi holds "storey=group index" pairs. If the first room of storey 2 creates
      // group 0, the pair "2=0" is stored, and the next room of storey 2 finds it and reuses the
      // group.
      const int I = GruplarListesi->IndexOfName(Kat);
      if (I >= 0)
        Grup = GruplarListesi->Values(Kat).toInt();
      else {
        Grup = FEasyListView->Groups()->Add(QStringLiteral("%1. Kat").arg(P->Kat));
        GruplarListesi->SetValues(Kat, QString::number(Grup));
      }
    }
    FEasyListView->Items()->Add(Grup, P->OdaNo, P);
  }
}

// Adds the loaded rooms to what the tree already shows; it does not clear the tree first. An error
// still ends the tree's update before it is passed on, or the tree would stay frozen.
void TOdalarDurum::FillJvTreeView(TTreeView *TreeView) {
  TreeView->Items()->BeginUpdate();
  try {
    for (POdalar P : FPointerSayaciList)
      OdaAgaciEkle(TreeView, P);
  } catch (...) {
    TreeView->Items()->EndUpdate();
    throw;
  }
  TreeView->Items()->EndUpdate();
}

// Replaces the tree's contents with one room. A nullptr, as GetOdaBilgi gives for a room it does
// not find, leaves the tree empty.
void TOdalarDurum::ShowTreeViewItem(TTreeView *TreeView, POdalar OdalarPointer) {
  TreeView->Items()->BeginUpdate();
  TreeView->Items()->Clear();
  try {
    if (OdalarPointer)
      OdaAgaciEkle(TreeView, OdalarPointer);
  } catch (...) {
    TreeView->Items()->EndUpdate();
    throw;
  }
  TreeView->Items()->EndUpdate();
}

// Builds the branch of one room: its guests with the details of their stay, then its type,
// cleanliness and fault. The caller has to hold the tree's update open around it.
void TOdalarDurum::OdaAgaciEkle(TTreeView *TreeView, POdalar AOda) {
  TTreeNodes *Nodes = TreeView->Items();
  TTreeNode *Kok = Nodes->Add(nullptr, AOda->OdaNo);
  Kok->SetBold(true);
  TTreeNode *Misafirler = Nodes->AddChild(Kok, QStringLiteral("Misafirler"));
  Misafirler->SetBold(true);
  const auto EvetHayir = [](bool A) { return A ? QStringLiteral("Evet") : QStringLiteral("Hayır"); };
  QStringList Eklenenler;
  for (const TMusteri &M : AOda->Musteri) {
    // A name appears once per room, with the details of its first line; further lines with the
    // same name are skipped, even if they belong to another reservation.
    if (M.MusteriAdSoyad.isEmpty() || Eklenenler.contains(M.MusteriAdSoyad))
      continue;
    Eklenenler << M.MusteriAdSoyad;
    TTreeNode *N = Nodes->AddChild(Misafirler, QStringLiteral("Y-") + QString::number(M.YatakNo) +
                                                   QStringLiteral(". ") + M.MusteriAdSoyad);
    N->SetBold(true);
    // The node gets its own copy of the reservation key instead of a pointer into the room, so the
    // data stays valid when a later load frees the rooms. The list owns the copy, not the node.
    FBLRzvKodu = new std::int64_t(M.BLREZERVASYONKODU);
    FBLRzvPointerList.append(FBLRzvKodu);
    N->SetData(FBLRzvKodu);
    QString Durum;
    switch (M.Durum) {
    case 0: Durum = QStringLiteral("Giriş Yaptı"); break;
    case 1: Durum = QStringLiteral("Çıkış Yaptı"); break;
    case 2: Durum = QStringLiteral("Rezerve Edildi"); break;
    case 3: Durum = QStringLiteral("İptal"); break;
    default: break;
    }
    Nodes->AddChild(N, QStringLiteral("Geliş...:") + M.GelisTarihi + QStringLiteral(" - ") + M.GelisSaati);
    Nodes->AddChild(N, QStringLiteral("Gidiş...:") + M.GidisTarihi + QStringLiteral(" - ") + M.GidisSaati);
    Nodes->AddChild(N, QStringLiteral("Oda S...:") + EvetHayir(M.OdaSahibi == 1));
    Nodes->AddChild(N, QStringLiteral("Bloke...:") + EvetHayir(M.Bloke == 1));
    Nodes->AddChild(N, QStringLiteral("Kayıt...:") + Durum);
    Nodes->AddChild(N, QStringLiteral("BLKodu..:") + QString::number(M.BLREZERVASYONKODU));
  }
  TTreeNode *OdaDurumu = Nodes->AddChild(Kok, QStringLiteral("Oda Durumu"));
  OdaDurumu->SetBold(true);
  if (!AOda->OdaTip.isEmpty())
    Nodes->AddChild(OdaDurumu, QStringLiteral("Oda Tipi : ") + AOda->OdaTip);
  Nodes->AddChild(OdaDurumu, AOda->Temiz ? QStringLiteral("Oda Temiz") : QStringLiteral("Oda Kirli"));
  Nodes->AddChild(OdaDurumu, AOda->Arizali ? QStringLiteral("Arıza Var") : QStringLiteral("Arıza Yok"));
}

// ---------------------------------------------------------------------------------------
// Guests of a window

void TOdalarDurum::GetMisafirler(double AKZaman, double ABZaman) {
  if (!QMisafirListesi)
    return;
  QMisafirListesi->Close();
  QMisafirListesi->SQL()->SetText(
      QStringLiteral(
          "SELECT RZ.BLRZKODU, RM.BLMUSTERIKODU, RM.BLODAKODU, COALESCE(RM.DURUM,0) AS DURUM, O.ODANO,\n"
          "  COALESCE(RM.YATAKTIP,1) AS YATAKNO, M.ADI || ' ' || M.SOYADI AS ADISOYADI,\n"
          "  COALESCE(RZ.GELIS_TARIHI,CURRENT_DATE) AS GELIS_TARIHI, COALESCE(RZ.GELIS_SAAT,CURRENT_TIME) AS GELIS_SAAT,\n"
          "  COALESCE(RZ.GIDIS_TARIHI,CURRENT_DATE) AS GIDIS_TARIHI, COALESCE(RZ.GIDIS_SAAT,CURRENT_TIME) AS GIDIS_SAAT,\n"
          "  DATEDIFF(DAY FROM COALESCE(RZ.GELIS_TARIHI,CURRENT_DATE) TO COALESCE(RZ.GIDIS_TARIHI,CURRENT_DATE))\n"
          "    AS GUN_SAYISI\n"
          "FROM REZERVASYON RZ\n"
          "LEFT JOIN REZERVASYON_MUSTERI RM ON RM.BLREZERVASYONKODU = RZ.BLRZKODU\n"
          "LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU\n"
          "LEFT JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU\n"
          "WHERE (RM.DURUM = 0 OR RM.DURUM = 1 OR RM.DURUM = 2) AND\n") +
      AralikKosulu(QStringLiteral("(RZ.GELIS_TARIHI + RZ.GELIS_SAAT)"),
                   QStringLiteral("(RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT)"), QStringLiteral(":KT"), QStringLiteral(":BT")) +
      QStringLiteral("\nORDER BY RZ.GELIS_TARIHI, O.ODANO, RM.YATAKTIP"));
  QMisafirListesi->ParamByName(QStringLiteral("KT"))->SetAsSQLTimeStamp(AKZaman);
  QMisafirListesi->ParamByName(QStringLiteral("BT"))->SetAsSQLTimeStamp(ABZaman);
  QMisafirListesi->Open();
}

// ---------------------------------------------------------------------------------------
// Occupancy chart

TOdalarDurum::TDoluluk TOdalarDurum::YatakDoluluklari(double BasTarih, double BitTarih) {
  TDoluluk D;
  const QDate Bas = DateTimeToQDate(BasTarih), Bit = DateTimeToQDate(BitTarih);
  // Both end days count: the 1st to the 7th is 6 days apart and gives 7. An invalid date or an end
  // before the start gives 0, and with that an empty result.
  D.GunSayisi = Bas.isValid() && Bit.isValid() && Bit >= Bas ? int(Bas.daysTo(Bit)) + 1 : 0;
  D.OdaSayisi = int(FPointerSayaciList.size());
  D.Hucreler.assign(size_t(D.OdaSayisi) * 10 * size_t(D.GunSayisi), 0);
  if (D.GunSayisi == 0 || D.OdaSayisi == 0)
    return D;
  QHash<std::int64_t, int> Sira;
  Sira.reserve(D.OdaSayisi);
  for (int I = 0; I < D.OdaSayisi; ++I)
    Sira.insert(FPointerSayaciList[I]->BLKODU, I);
  // every line of the period in one read: a bed is occupied on the days from its stay's
  // arrival date to its departure date, both included
  FQKullanAt->Close();
  FQKullanAt->SQL()->SetText(QStringLiteral(
      "SELECT RM.BLODAKODU, RM.YATAKTIP, R.GELIS_TARIHI, R.GIDIS_TARIHI\n"
      "FROM REZERVASYON_MUSTERI RM\n"
      "JOIN REZERVASYON R ON R.BLRZKODU = RM.BLREZERVASYONKODU\n"
      "WHERE (RM.DURUM = 0 OR RM.DURUM = 1 OR RM.DURUM = 2) AND RM.YATAKTIP BETWEEN 1 AND 10\n"
      "  AND R.GELIS_TARIHI <= :BIT AND R.GIDIS_TARIHI >= :BAS"));
  FQKullanAt->ParamByName(QStringLiteral("BAS"))->SetAsDate(BasTarih);
  FQKullanAt->ParamByName(QStringLiteral("BIT"))->SetAsDate(BitTarih);
  FQKullanAt->Open();
  // Read by position, so these indexes must follow the order of the SELECT list.
  TField *FOda = FQKullanAt->Fields()[0];
  TField *FYatak = FQKullanAt->Fields()[1];
  TField *FGelis = FQKullanAt->Fields()[2];
  TField *FGidis = FQKullanAt->Fields()[3];
  for (FQKullanAt->First(); !FQKullanAt->Eof(); FQKullanAt->Next()) {
    const int Oda = Sira.value(FOda->AsLargeInt(), -1);
    if (Oda < 0)
      continue;
    const int Yatak = FYatak->AsInteger();
    // Clips the stay to the period. For a period of 7 days from the 5th and a stay from the 3rd to
    // the 6th, the start is max(0, -2) = 0 and the end min(6, 1) = 1, so days 0 and 1 are marked.
    const int Ilk = std::max<qint64>(0, Bas.daysTo(Gun(FGelis)));
    const int Son = std::min<qint64>(D.GunSayisi - 1, Bas.daysTo(Gun(FGidis)));
    // The days of one bed lie side by side, the beds of a room follow each other, then comes the
    // next room. For room index 2, bed 3 and 7 days the row starts at (2 * 10 + 2) * 7 = 154. The
    // query's limit of beds 1 to 10 keeps this inside the array.
    unsigned char *Satir = &D.Hucreler[(size_t(Oda) * 10 + size_t(Yatak - 1)) * size_t(D.GunSayisi)];
    for (int G = Ilk; G <= Son; ++G)
      Satir[G] = 1;
  }
  FQKullanAt->Close();
  return D;
}

// Draws three images that belong together: the days across the top, the rooms down the side, and
// the cells between. They line up because they share the same day width, room height and total
// size. Rooms must be loaded before; without them the label and cell images have only their
// margin.
void TOdalarDurum::TakvimCiz(double BasTarih, double BitTarih, TImage *ImageTakvim, TImage *ImageOdalar,
                             TImage *ImageYatak) {
  const TCursorGuard Kum(crHourGlass);
  const TBeklemeBildirimi Bekle(GetParentForm(ImageTakvim), QStringLiteral("Grafik Yükleniyor..."));

  const QDate Bas = DateTimeToQDate(BasTarih);
  const TDoluluk D = YatakDoluluklari(BasTarih, BitTarih);
  const int Gunler = D.GunSayisi;
  // At least one pixel, because a period without days would otherwise give a null image that
  // cannot be painted on.
  const int Genislik = std::max(1, Gunler * GunGenisligi);
  const int Yukseklik = 50 + OdaYuksekligi * D.OdaSayisi;
  const QDate Bugun = DateTimeToQDate(Date());

  // day header
  {
    const int H = std::max(1, ImageTakvim->Height());
    QImage Img(Genislik, H, QImage::Format_RGB32);
    Img.fill(Renk(0x575757));
    QPainter Pn(&Img);
    QFont F(QStringLiteral("Tahoma"), 9);
    F.setBold(true);
    Pn.setFont(F);
    const QFontMetrics Fm(F);
    for (int K = 0; K < Gunler; ++K) {
      const QDate G = Bas.addDays(K);
      const QString Metin = G.toString(QStringLiteral("dd.MM"));
      const QRect R(GunGenisligi * K + 8, 10, Fm.horizontalAdvance(Metin), Fm.height());
      Pn.fillRect(R, Renk(G == Bugun ? 0x0000FF : 0x575757));
      Pn.setPen(Qt::white);
      Pn.drawText(R, Qt::AlignLeft | Qt::AlignTop, Metin);
    }
    // Painting has to end before the image is turned into a pixmap.
    Pn.end();
    ImageTakvim->SetWidth(Genislik);
    ImageTakvim->SetPicture(QPixmap::fromImage(Img));
  }

  // room labels
  {
    QImage Img(GunGenisligi, Yukseklik, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter Pn(&Img);
    QFont Oda(QStringLiteral("Tahoma"), 9);
    Oda.setBold(true);
    const QFont Yatak(QStringLiteral("Tahoma"), 8);
    for (int I = 0; I < D.OdaSayisi; ++I) {
      const POdalar P = FPointerSayaciList[I];
      const int Ust = I * OdaYuksekligi;
      // Even and odd rooms swap ground and text colour, so that neighbouring rooms stay apart.
      const std::uint32_t Zemin = I % 2 == 0 ? 0x3E456C : 0xD7D9E8;
      const std::uint32_t Yazi = I % 2 == 0 ? 0xD7D9E8 : 0x3E456C;
      Pn.fillRect(QRect(0, Ust, GunGenisligi, OdaYuksekligi), Renk(Zemin));
      Pn.setPen(Renk(Yazi));
      Pn.setFont(Oda);
      Pn.drawText(QRect(4, Ust + 115, GunGenisligi - 4, QFontMetrics(Oda).height()), Qt::AlignLeft | Qt::AlignTop,
                  P->OdaNo);
      Pn.setFont(Yatak);
      // A number is drawn only for beds the room has, at the same height as that bed's row in the
      // cell image.
      for (int N = 1; N <= 10; ++N)
        if (P->Yatak.YatakTanimli[N])
          Pn.drawText(QRect(0, Ust + (N - 1) * YatakYuksekligi, GunGenisligi - 2, YatakYuksekligi),
                      Qt::AlignRight | Qt::AlignVCenter, QString::number(N));
    }
    Pn.end();
    ImageOdalar->SetHeight(Yukseklik);
    ImageOdalar->SetPicture(QPixmap::fromImage(Img));
  }

  // bed cells
  {
    QImage Img(Genislik, Yukseklik, QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter Pn(&Img);
    const QColor Dolu = Renk(FDoluCizelgeRenk), Bos = Renk(FBosCizelgeRenk), Yok = Renk(FYatakYokCizelgeRenk);
    // a cell filled with a black one-pixel border
    const auto Hucre = [&Pn](const QRect &R, const QColor &C) {
      Pn.fillRect(R, Qt::black);
      Pn.fillRect(R.adjusted(1, 1, -1, -1), C);
    };
    for (int I = 0; I < D.OdaSayisi; ++I) {
      const POdalar P = FPointerSayaciList[I];
      const int Ust = I * OdaYuksekligi;
      for (int N = 1; N <= 10; ++N) {
        const int Y = Ust + (N - 1) * YatakYuksekligi;
        for (int K = 0; K < Gunler; ++K) {
          const QRect R(K * GunGenisligi, Y, GunGenisligi, YatakYuksekligi);
          // A bed the room lacks keeps its own colour even if a stay was recorded in it.
          if (!P->Yatak.YatakTanimli[N]) {
            Hucre(R, Yok);
            continue;
          }
          if (!D.Dolu(I, N, K)) {
            Hucre(R, Bos);
            continue;
          }
          // Starts as occupied for the whole day. The loop below may shorten it using the loaded
          // guest lines; if the load did not bring the departing line, the full cell stays.
          Hucre(R, Dolu);
          // the departure day of a line placed in the bed: occupied up to the hour it leaves,
          // unless the bed's next line arrives that same day
          const QDate Gun = Bas.addDays(K);
          const std::vector<TMusteri> &Ms = P->Musteri;
          for (size_t J = 0; J < Ms.size(); ++J) {
            const TMusteri &M = Ms[J];
            // Uses the same rule as MisafirEkle: a bed number below 1 means bed 1.
            if ((M.YatakNo < 1 ? 1 : M.YatakNo) != N || M.GidisGunu != Gun)
              continue;
            bool SonrakiGeliyor = false;
            // Looks only at the next line in the same bed, which is the next arrival when the
            // lines were loaded in a window mode, since these are sorted by arrival.
            for (size_t L = J + 1; L < Ms.size(); ++L)
              if ((Ms[L].YatakNo < 1 ? 1 : Ms[L].YatakNo) == N) {
                SonrakiGeliyor = Ms[L].GelisGunu == Gun;
                break;
              }
            if (!SonrakiGeliyor) {
              const int Saat = M.GidisZamani.isValid() ? M.GidisZamani.hour() : 0;
              // The hour becomes a percentage of the day and then a width out of 50; minutes are
              // ignored. Leaving at 12 gives 50 percent and W = 25; at 3 it is 12.5, rounded to
              // the even 12, and W = 6. A missing time counts as hour 0, which leaves the whole
              // cell free.
              const int W = Yuvarla(Yuvarla(Saat * 100.0 / 24.0) * 50.0 / 100.0);
              Hucre(R, Bos);
              // The fill starts inside the border, so a W of 1 or less would have no pixel to
              // draw; W = 25 paints 24.
              if (W > 1)
                Pn.fillRect(QRect(R.left() + 1, R.top() + 1, W - 1, R.height() - 2), Dolu);
            }
            // The first line leaving this bed on this day settles the cell; later ones are not
            // looked at.
            break;
          }
        }
      }
    }
    Pn.end();
    ImageYatak->SetWidth(Genislik);
    ImageYatak->SetHeight(Yukseklik);
    ImageYatak->SetPicture(QPixmap::fromImage(Img));
  }
}
