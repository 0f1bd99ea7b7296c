#pragma once
// The code lists of the accounting tables and the texts the program shows for them: the
// current-account movement kinds (CARIHR.ISLEM_TURU), the bank movement kinds
// (BANKAHR.ISLEM_TURU), the cheque and note kinds and states (CEK_SENET.EVRAK_TURU,
// EVRAK_DURUMU), the posting marks (ENTEGRASYON) and the document numbers of movements,
// cash rows and cheques. The main form's hidden combos, the lists and the posting rules
// read them here.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace MuhasebeKodlari {

// A code and its text, in the order the program lists them.
using TKodListesi = QList<QPair<int, QString>>;

// CARIHR.ISLEM_TURU, 1 "Nakit" to 8 "Pos" (the main form's ComboISTURU).
const TKodListesi &CariHrIslemTurleri();
// The text of a movement kind as the movement cards and lists show it: 6 "Rehin Hareketi",
// 0 and no kind "Fatura", an unknown kind nothing.
QString CariHrIslemTuruAdi(const QVariant &AKod);
// BANKAHR.ISLEM_TURU 0 "Evrak" to 9 "Devir"; any other value (and none) "Nakit".
const TKodListesi &BankaHrIslemTurleri();
QString BankaHrIslemTuruAdi(const QVariant &AKod);
// CEK_SENET.EVRAK_TURU 1 "Müşteri Çeki" to 4 "Kendi Senedim".
const TKodListesi &EvrakTurleri();
// CEK_SENET.EVRAK_DURUMU in the order of the main form's ComboCSEVRDRM (11, 12, 13, 17, 14,
// 15, 21 ... 44); state 16 ("Banka Kredisi") is not among them.
const TKodListesi &EvrakDurumlari();
// The text of a state: the list's, "Banka Kredisi" for 16, nothing for another.
QString EvrakDurumuAdi(const QVariant &AKod);
// The text shown for a posting mark of CARIHR.ENTEGRASYON ("CEKSEN" "< Çek / Senet Hareket
// Entegrasyonu >" ...); nothing for an empty or unknown mark.
QString CariHrEntegrasyonAdi(const QString &AMark);
// The same for KASAHR.ENTEGRASYON: also "CARIHR" and "BANKAHR".
QString KasaHrEntegrasyonAdi(const QString &AMark);

// Customer documents (received from an account): kinds 1, 2 and 5; own documents (issued to
// an account): 3, 4 and 6. Kinds 1 and 3 are cheques, the others notes.
bool MusteriEvragiMi(int AEvrakTuru);
bool KendiEvragiMi(int AEvrakTuru);
bool CekMi(int AEvrakTuru);

// Document numbers: the prefix and the key padded with "0" to the digits (a longer key is
// written whole): a movement "CH" and 6 digits, a cash row "KH" and 8, a cheque "CS" and 8.
QString CariHrEvrakNo(qint64 AKey);
QString KasaHrEvrakNo(qint64 AKey);
QString CekSenetEvrakNo(qint64 AKey);

// The account a stay's movement is posted on: the room holder's (ASahip), or the stay's
// responsible account (ASorumlu) for the spending it has taken over: SORUMLULUK 1 the room
// charge ("Oda Ücreti"), 2 everything else, 3 all. Without a responsible account or a split
// (either below 1) the room holder's.
qint64 SorumluCari(qint64 ASahip, qint64 ASorumlu, int ASorumluluk, const QString &AOzelKodu);

} // namespace MuhasebeKodlari
