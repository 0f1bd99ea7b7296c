// The proxy of the gendarmerie's identity notification service: each call is one SOAP 1.1
// request to the service's address, its members written in the order of one table and
// its reply read back to the outcome.
#include "tanitor/jandarma/SrvShsYtkTml.h"

#include "platform/net/SoapClient.h"

#include <QHash>
#include <QUrl>

namespace SrvShsYtkTml {

// Namespace of the operation element and its arguments. The closing slash is needed: Cagir appends
// the contract and operation names directly to it to form the action.
const QString COperasyonNs = QStringLiteral("http://tempuri.org/");
// Namespace of the members inside "musteri"; the "musteri" element itself is an argument and
// stands in COperasyonNs.
const QString CVeriNs = QStringLiteral("http://schemas.datacontract.org/2004/07/KBS_Tesis_Servis");

namespace {

// The members of snfEnum.Ulkeler in position order as "code=MEMBER=position" (blank-separated).
const char16_t *const CUlkeSatirlari =
    u"=TANIMSIZ=0 TC=TURKIYE=1 AFG=AFGHANISTAN=2 ALB=ALBANIA=3 DZA=ALGERIA=4 ASM=AMERICAN_SAMOA=5 "
    u"AND=ANDORRA=6 AGO=ANGOLA=7 AIA=ANGUILLA=8 ATA=ANTARCTICA=9 ATG=ANTIGUA_AND_BARBUDA=10 "
    u"ARG=ARGENTINA=11 ARM=ARMENIA=12 ABW=ARUBA=13 AUS=AUSTRALIA=14 AUT=AUSTRIA=15 AZE=AZERBAIJAN=16 "
    u"BHS=BAHAMAS=17 BHR=BAHRAIN=18 BGD=BANGLADESH=19 BRB=BARBADOS=20 BLR=BELARUS=21 BEL=BELGIUM=22 "
    u"BLZ=BELIZE=23 BEN=BENIN=24 BMU=BERMUDA=25 BTN=BHUTAN=26 BOL=BOLIVIA=27 "
    u"BIH=BOSNIA_AND_HERZEGOVINA=28 BWA=BOTSWANA=29 BVT=BOUVET_ISLAND=30 BRA=BRAZIL=31 "
    u"IOT=BRITISH_INDIAN_OCEAN_TERRITORY=32 BRN=BRUNEI_DARUSSALAM=33 BGR=BULGARIA=34 "
    u"BFA=BURKINA_FASO=35 BDI=BURUNDI=36 KHM=CAMBODIA=37 CMR=CAMEROON=38 CAN=CANADA=39 "
    u"CPV=CAPE_VERDE=40 CYM=CAYMAN_ISLANDS=41 CAF=CENTRAL_AFRICAN_REPUBLIC=42 TCD=CHAD=43 "
    u"CHL=CHILE=44 CHN=CHINA=45 CXR=CHRISTMAS_ISLAND=46 CCK=COCOS_KEELING_ISLANDS=47 COL=COLOMBIA=48 "
    u"COM=COMOROS=49 COG=CONGO_REPUBLIC_OF=50 "
    u"COD=CONGO_THE_DEMOCRATIC_REPUBLIC_OF_THE_formerly_Zaire=51 COK=COOK_ISLANDS=52 "
    u"CRI=COSTA_RICA=53 CIV=CÔTE_DIVOIRE_Ivory_Coast=54 HRV=CROATIA_Hrvatska=55 CUB=CUBA=56 "
    u"CYP=CYPRUS=57 CZE=CZECH_REPUBLIC=58 DNK=DENMARK=59 DJI=DJIBOUTI=60 DMA=DOMINICA=61 "
    u"DOM=DOMINICAN_REPUBLIC=62 ECU=ECUADOR=63 EGY=EGYPT=64 SLV=EL_SALVADOR=65 "
    u"GNQ=EQUATORIAL_GUINEA=66 ERI=ERITREA=67 EST=ESTONIA=68 ETH=ETHIOPIA=69 FRO=FAEROE_ISLANDS=70 "
    u"FLK=FALKLAND_ISLANDS_MALVINAS=71 FJI=FIJI=72 FIN=FINLAND=73 FRA=FRANCE=74 GUF=FRENCH_GUIANA=75 "
    u"PYF=FRENCH_POLYNESIA=76 ATF=FRENCH_SOUTHERN_TERRITORIES=77 GAB=GABON=78 GMB=GAMBIA=79 "
    u"GEO=GEORGIA=80 DEU=GERMANY=81 GHA=GHANA=82 GIB=GIBRALTAR=83 GRC=GREECE=84 GRL=GREENLAND=85 "
    u"GRD=GRENADA=86 GLP=GUADELOUPE=87 GUM=GUAM=88 GTM=GUATEMALA=89 GBG=GUERNSEY=90 GIN=GUINEA=91 "
    u"GNB=GUINEA_BISSAU=92 GUY=GUYANA=93 HTI=HAITI=94 HMD=HEARD_ISLAND_AND_MCDONALD_ISLANDS=95 "
    u"HND=HONDURAS=96 HKG=HONG_KONG=97 HUN=HUNGARY=98 ISL=ICELAND=99 IND=INDIA=100 IDN=INDONESIA=101 "
    u"IRN=IRAN=102 IRQ=IRAQ=103 IRL=IRELAND=104 ISR=ISRAEL=105 ITA=ITALY=106 JAM=JAMAICA=107 "
    u"JPN=JAPAN=108 GBJ=JERSEY=109 JOR=JORDAN=110 KAZ=KAZAKHSTAN=111 KEN=KENYA=112 KIR=KIRIBATI=113 "
    u"PRK=NORTH_KOREA=114 KOR=SOUTH_KOREA=115 KWT=KUWAIT=116 KKTC=KUZEY_KIBRIS_TURK_CUMHURIYETI=117 "
    u"KGZ=KYRGYZSTAN=118 LAO=LAO_PEOPLES_DEMOCRATIC_REPUBLIC=119 LVA=LATVIA=120 LBN=LEBANON=121 "
    u"LSO=LESOTHO=122 LBR=LIBERIA=123 LBY=LIBYA=124 LIE=LIECHTENSTEIN=125 LTU=LITHUANIA=126 "
    u"LUX=LUXEMBOURG=127 MAC=MACAO=128 MKD=MACEDONIA=129 MDG=MADAGASCAR=130 MWI=MALAWI=131 "
    u"MYS=MALAYSIA=132 MDV=MALDIVES=133 MLI=MALI=134 MLT=MALTA=135 MHL=MARSHALL_ISLANDS=136 "
    u"MTQ=MARTINIQUE=137 MRT=MAURITANIA=138 MUS=MAURITIUS=139 MYT=MAYOTTE=140 MEX=MEXICO=141 "
    u"FSM=MICRONESIA=142 MDA=MOLDOVA=143 MCO=MONACO=144 MNG=MONGOLIA=145 MSR=MONTSERRAT=146 "
    u"MAR=MOROCCO=147 MOZ=MOZAMBIQUE=148 MMR=MYANMAR=149 NAM=NAMIBIA=150 NRU=NAURU=151 NPL=NEPAL=152 "
    u"NLD=NETHERLANDS=153 ANT=NETHERLANDS_ANTILLES=154 NCL=NEW_CALEDONIA=155 NZL=NEW_ZEALAND=156 "
    u"NIC=NICARAGUA=157 NER=NIGER=158 NGA=NIGERIA=159 NIU=NIUE=160 NFK=NORFOLK_ISLAND=161 "
    u"MNP=NORTHERN_MARIANA_ISLANDS=162 NOR=NORWAY=163 OMN=OMAN=164 PAK=PAKISTAN=165 PLW=PALAU=166 "
    u"PSE=PALESTINIAN_TERRITORIES=167 PAN=PANAMA=168 PNG=PAPUA_NEW_GUINEA=169 PRY=PARAGUAY=170 "
    u"PER=PERU=171 PHL=PHILIPPINES=172 PCN=PITCAIRN=173 POL=POLAND=174 PRT=PORTUGAL=175 "
    u"PRI=PUERTO_RICO=176 QAT=QATAR=177 KS=REPUBLIC_OF_KOSOVO=178 REU=RÉUNION=179 ROU=ROMANIA=180 "
    u"RUS=RUSSIAN_FEDERATION=181 RWA=RWANDA=182 SHN=SAINT_HELENA=183 KNA=SAINT_KITTS_AND_NEVIS=184 "
    u"LCA=SAINT_LUCIA=185 SPM=SAINT_PIERRE_AND_MIQUELON=186 VCT=SAINT_VINCENT_AND_THE_GRENADINES=187 "
    u"WSM=SAMOA=188 SMR=SAN_MARINO=189 STP=SAO_TOME_AND_PRINCIPE=190 SAU=SAUDI_ARABIA=191 "
    u"SEN=SENEGAL=192 SCG=SERBIA_AND_MONTENEGRO=193 SYC=SEYCHELLES=194 SLE=SIERRA_LEONE=195 "
    u"SGP=SINGAPORE=196 SVK=SLOVAKIA=197 SVN=SLOVENIA=198 SLB=SOLOMON_ISLANDS=199 SOM=SOMALIA=200 "
    u"ZAF=SOUTH_AFRICA=201 SGS=SOUTH_GEORGIA_AND_THE_SOUTH_SANDWICH_ISLANDS=202 ESP=SPAIN=203 "
    u"LKA=SRI_LANKA=204 SDN=SUDAN=205 SUR=SURINAME=206 SJM=SVALBARD_AND_JAN_MAYEN=207 "
    u"SWZ=SWAZILAND=208 SWE=SWEDEN=209 CHE=SWITZERLAND=210 SYR=SYRIAN_ARAB_REPUBLIC=211 "
    u"TWN=TAIWAN=212 TJK=TAJIKISTAN=213 TZA=TANZANIA=214 THA=THAILAND=215 TLS=TIMOR_LESTE=216 "
    u"TGO=TOGO=217 TKL=TOKELAU=218 TON=TONGA=219 TTO=TRINIDAD_AND_TOBAGO=220 TUN=TUNISIA=221 "
    u"TKM=TURKMENISTAN=222 TCA=TURKS_AND_CAICOS_ISLANDS=223 TUV=TUVALU=224 UGA=UGANDA=225 "
    u"UKR=UKRAINE=226 ARE=UNITED_ARAB_EMIRATES=227 GBR=UNITED_KINGDOM=228 USA=UNITED_STATES=229 "
    u"UMI=UNITED_STATES_MINOR_OUTLYING_ISLANDS=230 URY=URUGUAY=231 UZB=UZBEKISTAN=232 VUT=VANUATU=233 "
    u"VAT=VATICAN_CITY=234 VEN=VENEZUELA=235 VNM=VIET_NAM=236 VGB=VIRGIN_ISLANDS_BRITISH=237 "
    u"VIR=VIRGIN_ISLANDS_US=238 WLF=WALLIS_AND_FUTUNA=239 ESH=WESTERN_SAHARA=240 YEM=YEMEN=241 "
    u"ZMB=ZAMBIA=242 ZIM=ZIMBABWE=243";

// The members of every request in the order they are sent. The service (WCF) reads data
// members in the ordinal order of their names and drops a member that comes out of that
// order, so each list stands in that order.
const struct {
  // Must equal the request name a proxy method hands to Cagir. Without a matching row no member is
  // placed, and MusteriYaz throws for the ones that are set.
  const char *Talep;
  // The same spellings as in the Koy calls. A listed name without a value is skipped, while a
  // value whose name is not listed ends the call with an exception.
  QList<const char *> Uyeler;
} CUyeSirasi[] = {
    {"MusteriKimlikNoGirisTalep",
     {"GRSTRH", "ILERITARIHLI", "KIMLIKNO", "KULLANIMSEKLI", "ODANO", "PLKNO", "TELNO", "ULKKOD"}},
    {"MusteriKimlikNoCikisTalep", {"CKSTIP", "CKSTRH", "KIMLIKNO"}},
    {"MusteriYabanciGirisTalep",
     {"ADI", "ANAADI", "BABADI", "BELGENO", "CINSIYET", "DOGUMTARIHI", "GRSTRH", "ILERITARIHLI", "KULLANIMSEKLI",
      "MEDENIHAL", "ODANO", "PLKNO", "SOYADI", "TELNO", "ULKKOD"}},
    {"MusteriYabanciCikisTalep", {"BELGENO", "CKSTIP", "CKSTRH"}},
};

// The texts of the set members of a request, by member name.
using TUyeler = QHash<QString, QString>;

// xs:dateTime in local time with its offset from UTC: 2026-03-10T14:00:00+03:00.
QString Metin(TDateTime AValue) {
  // The offset is taken from this very moment, so a date carries the offset in force on that date,
  // not today's.
  const QDateTime D = DateTimeToQDateTime(AValue);
  const int Fark = D.offsetFromUtc();
  // The minutes come from the absolute offset and the sign is written separately, once. An offset
  // of -12600 seconds gives 210 minutes and "-03:30"; 10800 gives 180 and "+03:00".
  const int Dakika = (Fark < 0 ? -Fark : Fark) / 60;
  return D.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + (Fark < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
         QStringLiteral("%1:%2").arg(Dakika / 60, 2, 10, QLatin1Char('0')).arg(Dakika % 60, 2, 10, QLatin1Char('0'));
}
QString Metin(bool AValue) { return AValue ? QStringLiteral("true") : QStringLiteral("false"); }
QString Metin(qint64 AValue) { return QString::number(AValue); }
QString Metin(const QString &AValue) { return AValue; }
// The enum's number is the index into Adlar, here and in the three overloads below, so the names
// must stand in the enum's order and a new enum member needs its name added at the same place.
QString Metin(snfEnum_KonaklayanKullanimSekli AValue) {
  static const char *const Adlar[] = {"TANIMSIZ", "KONAKLAMA", "GUNICI"};
  return QString::fromLatin1(Adlar[int(AValue)]);
}
QString Metin(snfEnum_KonaklayanCikisTurleri AValue) {
  static const char *const Adlar[] = {"TANIMSIZ", "SEHVEN", "TESISTENCIKIS"};
  return QString::fromLatin1(Adlar[int(AValue)]);
}
QString Metin(snfEnum_Cinsiyet AValue) {
  static const char *const Adlar[] = {"TANIMSIZ", "ERKEK", "KADIN"};
  return QString::fromLatin1(Adlar[int(AValue)]);
}
QString Metin(snfEnum_MedeniHal AValue) {
  static const char *const Adlar[] = {"TANIMSIZ", "EVLI", "BEKAR"};
  return QString::fromLatin1(Adlar[int(AValue)]);
}
// Unlike the overloads above, this one is range-checked: UlkeAdi turns a position outside the list
// into TANIMSIZ.
QString Metin(snfEnum_Ulkeler AValue) { return UlkeAdi(AValue); }

// The member's type picks the Metin overload at compile time. An unset optional makes no entry, so
// its element is left out of the request altogether; a text that is set but empty still makes an
// entry and goes out as an empty element.
template <class T> void Koy(TUyeler &AUyeler, const char *AAd, const std::optional<T> &AValue) {
  if (AValue)
    AUyeler.insert(QString::fromLatin1(AAd), Metin(*AValue));
}

// Gathers the set members under their element names. The hash keeps no order, so the order of
// these calls has no effect on the request; CUyeSirasi decides it. A new member needs a line here
// and a place in that table.
TUyeler Uyeler(const MusteriKimlikNoGirisTalep &T) {
  TUyeler U;
  Koy(U, "GRSTRH", T.GRSTRH);
  Koy(U, "ILERITARIHLI", T.ILERITARIHLI);
  Koy(U, "KIMLIKNO", T.KIMLIKNO);
  Koy(U, "KULLANIMSEKLI", T.KULLANIMSEKLI);
  Koy(U, "ODANO", T.ODANO);
  Koy(U, "PLKNO", T.PLKNO);
  Koy(U, "TELNO", T.TELNO);
  Koy(U, "ULKKOD", T.ULKKOD);
  return U;
}

// The check-out by identity number. CKSTRH drops out when the row has no check-out date, because
// JandarmaAktar then leaves the optional unset.
TUyeler Uyeler(const MusteriKimlikNoCikisTalep &T) {
  TUyeler U;
  Koy(U, "CKSTIP", T.CKSTIP);
  Koy(U, "CKSTRH", T.CKSTRH);
  Koy(U, "KIMLIKNO", T.KIMLIKNO);
  return U;
}

// The foreigner's check-in, the largest request with fifteen possible members, each of which also
// stands in the table's row. A row without a birth date sends no DOGUMTARIHI instead of a zero
// date.
TUyeler Uyeler(const MusteriYabanciGirisTalep &T) {
  TUyeler U;
  Koy(U, "ADI", T.ADI);
  Koy(U, "ANAADI", T.ANAADI);
  Koy(U, "BABADI", T.BABADI);
  Koy(U, "BELGENO", T.BELGENO);
  Koy(U, "CINSIYET", T.CINSIYET);
  Koy(U, "DOGUMTARIHI", T.DOGUMTARIHI);
  Koy(U, "GRSTRH", T.GRSTRH);
  Koy(U, "ILERITARIHLI", T.ILERITARIHLI);
  Koy(U, "KULLANIMSEKLI", T.KULLANIMSEKLI);
  Koy(U, "MEDENIHAL", T.MEDENIHAL);
  Koy(U, "ODANO", T.ODANO);
  Koy(U, "PLKNO", T.PLKNO);
  Koy(U, "SOYADI", T.SOYADI);
  Koy(U, "TELNO", T.TELNO);
  Koy(U, "ULKKOD", T.ULKKOD);
  return U;
}

// The foreigner's check-out, which identifies the guest by BELGENO where the citizen's request
// uses KIMLIKNO.
TUyeler Uyeler(const MusteriYabanciCikisTalep &T) {
  TUyeler U;
  Koy(U, "BELGENO", T.BELGENO);
  Koy(U, "CKSTIP", T.CKSTIP);
  Koy(U, "CKSTRH", T.CKSTRH);
  return U;
}

// The request element "musteri" with the set members in the table's order.
void MusteriYaz(Net::TSoapNode &AMusteri, const char *ATalep, TUyeler AUyeler) {
  // AUyeler is this function's own copy. Each member written is taken out of it, so whatever
  // remains after the loop is exactly what the table could not place.
  for (const auto &S : CUyeSirasi) {
    if (qstrcmp(S.Talep, ATalep) != 0)
      continue;
    // Walking the table instead of the hash gives the fixed order, with gaps allowed. For a
    // citizen's check-out without a date it adds CKSTIP, passes over CKSTRH and adds KIMLIKNO.
    for (const char *Ad : S.Uyeler) {
      const QString A = QString::fromLatin1(Ad);
      if (const auto It = AUyeler.constFind(A); It != AUyeler.constEnd()) {
        AMusteri.Add(CVeriNs, A, It.value());
        AUyeler.erase(It);
      }
    }
    break;
  }
  // A member the table does not place would be sent nowhere.
  if (!AUyeler.isEmpty())
    throw Exception(QStringLiteral("%1: üye sırası tablosunda olmayan üye %2")
                        .arg(QString::fromLatin1(ATalep), AUyeler.keys().join(QStringLiteral(", "))));
}

// The outcome as the reply gives it; the boolean must be there and readable.
Sonuc SonucOku(const Net::TSoapNode *N, const QString &AIslem) {
  // N is null when the caller's look-up found no such element; a nil element counts as missing
  // too. Both are reported as an unreadable reply, not as a refusal by the service.
  if (!N || N->IsNil())
    throw ESOAPDomConvertError(QStringLiteral("%1: yanıtta sonuç yok").arg(AIslem));
  Sonuc S;
  const Net::TSoapNode *B = N->Child(QStringLiteral("Basarili"));
  // A missing or nil Basarili becomes the empty text, which matches none of the four accepted
  // values and so ends in the exception below.
  const QString Deger = B && !B->IsNil() ? B->Text.trimmed() : QString();
  // The XML boolean may be written as a word or as a digit. The comparison minds letter case, so
  // "True" is refused as unreadable.
  if (Deger == QLatin1String("true") || Deger == QLatin1String("1"))
    S.Basarili = true;
  else if (Deger != QLatin1String("false") && Deger != QLatin1String("0"))
    throw ESOAPDomConvertError(
        QStringLiteral("%1: yanıttaki Basarili bir mantıksal değer değil ('%2')").arg(AIslem, Deger));
  // The code and the message are optional: a missing or nil one reads as empty text and raises
  // nothing. The text is passed on untrimmed; ZatenBildirilmis trims the code itself before
  // comparing.
  auto Oku = [N](const char *AAd) {
    const Net::TSoapNode *C = N->Child(QString::fromLatin1(AAd));
    return C && !C->IsNil() ? C->Text : QString();
  };
  S.HataKodu = Oku("HataKodu");
  S.Mesaj = Oku("Mesaj");
  return S;
}

// Holds only the address and the time limit, so one proxy serves any number of calls in turn. Each
// method turns its request into named texts, lets Cagir do the exchange and reads the outcome with
// SonucOku. A refusal by the service comes back as a Sonuc with Basarili false, while a reply that
// cannot be used is raised as an exception.
class TSrvShsYtkTmlVekili : public ISrvShsYtkTml {
public:
  // Only stores the address. Cagir checks it on each call, so an unusable one shows up at the
  // first notification and not here.
  TSrvShsYtkTmlVekili(const QString &AAdres, int AZamanAsimi) : FAdres(AAdres), FZamanAsimi(AZamanAsimi) {}

  // The check-in result wraps the outcome in an inner "sonuc" element. R must stay a named local,
  // because SonucOku reads through a pointer into its tree; a missing "sonuc" arrives there as
  // null and throws.
  MusteriKimlikNoGirisSonuc MusteriKimlikNoGiris(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                                                 const MusteriKimlikNoGirisTalep &musteri) override {
    const Net::TSoapNode R =
        Cagir("MusteriKimlikNoGiris", KullaniciTC, TssKod, Sifre, "MusteriKimlikNoGirisTalep", Uyeler(musteri));
    return {SonucOku(R.Child(QStringLiteral("sonuc")), QStringLiteral("MusteriKimlikNoGiris"))};
  }
  // A check-out has no inner element: the result element itself holds Basarili, HataKodu and
  // Mesaj, so R is read directly.
  Sonuc MusteriKimlikNoCikis(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                             const MusteriKimlikNoCikisTalep &musteri) override {
    const Net::TSoapNode R =
        Cagir("MusteriKimlikNoCikis", KullaniciTC, TssKod, Sifre, "MusteriKimlikNoCikisTalep", Uyeler(musteri));
    return SonucOku(&R, QStringLiteral("MusteriKimlikNoCikis"));
  }
  // Wrapped like the citizen's check-in, so the outcome is again read from the "sonuc" child.
  MusteriYabanciGirisSonuc MusteriYabanciGiris(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                                               const MusteriYabanciGirisTalep &musteri) override {
    const Net::TSoapNode R =
        Cagir("MusteriYabanciGiris", KullaniciTC, TssKod, Sifre, "MusteriYabanciGirisTalep", Uyeler(musteri));
    return {SonucOku(R.Child(QStringLiteral("sonuc")), QStringLiteral("MusteriYabanciGiris"))};
  }
  // Like the citizen's check-out, the outcome is read from the result element itself.
  Sonuc MusteriYabanciCikis(qint64 KullaniciTC, qint64 TssKod, const QString &Sifre,
                            const MusteriYabanciCikisTalep &musteri) override {
    const Net::TSoapNode R =
        Cagir("MusteriYabanciCikis", KullaniciTC, TssKod, Sifre, "MusteriYabanciCikisTalep", Uyeler(musteri));
    return SonucOku(&R, QStringLiteral("MusteriYabanciCikis"));
  }

private:
  // One call: the operation element with its arguments in order, and its answer's
  // "<operation>Result" element.
  Net::TSoapNode Cagir(const char *AIslem, qint64 AKullaniciTC, qint64 ATssKod, const QString &ASifre,
                       const char *ATalep, const TUyeler &AUyeler) {
    // The one operation name yields the request element, the end of the action and the expected
    // Response and Result names, so it must be spelled exactly as the service spells it.
    const QString Islem = QString::fromLatin1(AIslem);
    Net::TSoapNode Op(COperasyonNs, Islem);
    Op.Add(COperasyonNs, QStringLiteral("KullaniciTC"), QString::number(AKullaniciTC));
    Op.Add(COperasyonNs, QStringLiteral("TssKod"), QString::number(ATssKod));
    Op.Add(COperasyonNs, QStringLiteral("Sifre"), ASifre);
    // Add hands back the new element and MusteriYaz fills it in place. A member without a place in
    // the table throws here, before anything is sent.
    MusteriYaz(Op.Add(COperasyonNs, QStringLiteral("musteri")), ATalep, AUyeler);
    // The password and the guest's data go over TLS only.
    const QUrl Url(FAdres);
    // Checked before SoapCall, so nothing leaves the machine for a refused address. The scheme may
    // be in any letter case, and the message leaves out a user name or password contained in the
    // address. JandarmaAktar catches this as a transport error, so the row stays pending.
    if (!Url.isValid() || Url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        Url.host().isEmpty())
      throw ESOAPTransportException(QStringLiteral("Jandarma servisinin adresi bir https adresi değil: '%1'")
                                        .arg(Url.toDisplayString(QUrl::RemoveUserInfo)));
    // The action is the namespace, the contract name ISrvShsYtkTml and the operation, separated by
    // slashes.
    const Net::TSoapNode Yanit =
        Net::SoapCall(FAdres, COperasyonNs + QStringLiteral("ISrvShsYtkTml/") + Islem, Op, FZamanAsimi);
    // For MusteriYabanciCikis the reply must be MusteriYabanciCikisResponse. Another element
    // raises the conversion error, which JandarmaAktar treats as leaving open whether the
    // notification was taken.
    if (Yanit.Name != Islem + QStringLiteral("Response"))
      throw ESOAPDomConvertError(QStringLiteral("%1: yanıt işlemin yanıtı değil (%2)").arg(Islem, Yanit.Name));
    // The local name Sonuc hides the type Sonuc for the rest of this function.
    const Net::TSoapNode *Sonuc = Yanit.Child(Islem + QStringLiteral("Result"));
    if (!Sonuc || Sonuc->IsNil())
      throw ESOAPDomConvertError(QStringLiteral("%1: yanıtta %1Result yok").arg(Islem));
    // Returned as a copy, because the pointer leads into Yanit, which ends with this function.
    return *Sonuc;
  }

  // Kept as given and parsed anew at each call; SoapCall receives this text, not the parsed form.
  QString FAdres;
  // In milliseconds, handed to SoapCall with every request.
  int FZamanAsimi = 0;
};

} // namespace

// The country table as a list of "code=MEMBER=position" entries, split at the first call and
// shared by all later ones. The returned reference stays valid until the program ends.
const QStringList &UlkeSatirlari() {
  // The blank is the separator, so no member name may contain one, and each line of the table but
  // the last must end with one or two entries would run together.
  static const QStringList L = QString::fromUtf16(CUlkeSatirlari).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return L;
}

// Looks the name up by its place in the list, not by the number written at the entry's end. The
// entries must therefore stand in position order without gaps: one left out would shift every
// country after it to a wrong name.
QString UlkeAdi(snfEnum_Ulkeler AUlke) {
  const QStringList &L = UlkeSatirlari();
  const int I = int(AUlke);
  // Position 81 finds "DEU=GERMANY=81", whose field 1 is GERMANY. A negative position or one past
  // the end takes entry 0, "=TANIMSIZ=0"; its empty code still counts as field 0, so field 1 is
  // TANIMSIZ.
  return L.value(I >= 0 && I < L.size() ? I : 0).section(QLatin1Char('='), 1, 1);
}

} // namespace SrvShsYtkTml

// Each call makes a new proxy with its own address and time limit, and nothing is sent yet. A
// changed address therefore needs a new proxy, which JandarmaServisOlustur makes after dropping
// the old one.
std::shared_ptr<ISrvShsYtkTml> GetISrvShsYtkTml(const QString &Address, int TimeoutMs) {
  return std::make_shared<SrvShsYtkTml::TSrvShsYtkTmlVekili>(Address, TimeoutMs);
}
