/*
 * Finds stays that overlap a period in given rooms, lists them for a decision and locks the rooms
 * during the check. RezOdaKontrolu locks the room rows before it runs the data module's check, so
 * two workstations cannot check the same room at once. RezCakismaSorgusu fetches the overlapping
 * lines and RezCakismaBul decides whether they count; the form's CakismaVarmi runs both in that
 * order and leaves the query open for the grid. A refused lock travels as TOdaKilitli and comes
 * back as a result value, while other errors are rolled back and rethrown.
 */
#include "misafira/frontoffice/F_RezCakismaListesiU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace {

// The room keys of the list as integers, written back as the query's room condition: no
// other text reaches the statement.
QString OdaSarti(const QString &AOdaBLKodlari) {
  // The list "12, 07," becomes RM.BLODAKODU IN (12,7): the parts are trimmed, the empty one is
  // dropped and the numbers are written anew.
  QStringList Kodlar;
  for (const QString &Parca : AOdaBLKodlari.split(QLatin1Char(','))) {
    const QString Kod = Parca.trimmed();
    if (!Kod.isEmpty())
      Kodlar << QString::number(StrToInt64(Kod));
  }
  // No room: nothing can overlap.
  if (Kodlar.isEmpty())
    return QStringLiteral("1 = 0");
  return QStringLiteral("RM.BLODAKODU IN (") + Kodlar.join(QLatin1Char(',')) + QStringLiteral(")");
}

// The display text of a small-integer column by its value; a value without text (and null)
// shows ADiger.
void Metinler(TField *AField, QList<QPair<int, QString>> AMetinler, const QString &ADiger) {
  // The texts are moved into the handler and kept by value, because it runs long after this
  // function has returned.
  AField->OnGetText = [AMetinler = std::move(AMetinler), ADiger](TField *F, QString &Text, bool) {
    // The fallback is set first, so null and unlisted values need no branch of their own. For
    // BLOKE, 1 shows "Blokeli", while 0 and null show "-".
    Text = ADiger;
    if (F->IsNull())
      return;
    const int Deger = F->AsInteger();
    for (const auto &M : AMetinler)
      if (M.first == Deger)
        Text = M.second;
  };
}

// The list behind the data module's conflict check.
class TCakismaListesiBagi : public TRezCakismaListesi {
public:
  explicit TCakismaListesiBagi(TComponent *AOwner) : FForm(new TF_RezCakismaListesiF(AOwner)) {}
  // The form also has an owner that may destroy it earlier. The QPointer is null in that case, and
  // deleting null does nothing.
  ~TCakismaListesiBagi() override { delete FForm.data(); }
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKodu,
                    int CurrYatakNo, const QString &OdaBLKodlari) override {
    return FForm->CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, CurrOdaBlKodu, CurrYatakNo, OdaBLKodlari);
  }
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                    const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari) override {
    return FForm->CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, AYataklar, OdaBLKodlari);
  }
  QList<qint64> Satirlar() const override { return FForm->Satirlar(); }
  int ShowModal() override { return FForm->ShowModal(); }

private:
  // A QPointer and not a plain pointer, because it turns null by itself when the owner deletes the
  // form first.
  QPointer<TF_RezCakismaListesiF> FForm;
};

} // namespace

namespace {

// The engine's refusal of a row another transaction holds: Firebird's update conflict
// (reported as a deadlock with the update conflict beneath it) and the lock conflict.
bool KilitCakismasi(const DbDriver::EDbEngineError &E) {
  constexpr int isc_deadlock = 335544336;
  constexpr int isc_lock_conflict = 335544345;
  constexpr int isc_update_conflict = 335544451;
  return E.ErrorCode == isc_deadlock || E.ErrorCode == isc_lock_conflict ||
         E.ErrorCode == isc_update_conflict;
}

// Swallows a failure of the rollback itself. It is called from catch blocks, where a new exception
// would replace the one that explains what really went wrong.
void GeriAl() {
  try {
    gDkZenvaraGenel->TrsRollBack(D_Genel->Ana_DB);
  } catch (const std::exception &) {
  }
}

// Another workstation holds one of the rooms.
struct TOdaKilitli {};

// Locks the rows of the rooms in the hotel connection's transaction (started when none
// runs); the lock conflict rolls back and raises TOdaKilitli.
void OdalariKilitle(const QString &AOdaListesi) {
  // The locks live in this transaction and last until it ends, so it must be running before the
  // first row is locked.
  gDkZenvaraGenel->TrsStart(D_Genel->Ana_DB);
  try {
    RezOdalariKilitle(D_Genel->Ana_DB, D_Genel->Ana_TR, AOdaListesi);
  } catch (const DbDriver::EDbEngineError &E) {
    // Only a lock held elsewhere becomes TOdaKilitli. Other engine errors go on unchanged, and
    // RezOdaKontrolu rolls back for them.
    if (!KilitCakismasi(E))
      throw;
    GeriAl();
    throw TOdaKilitli();
  }
}

} // namespace

void RezOdalariKilitle(TADConnection *AConnection, TADTransaction *ATransaction, const QString &AOdaListesi) {
  // The room keys as integers: no other text reaches the statement.
  QStringList Kodlar;
  // Parts that are not a positive number are skipped and repeated keys are kept once: "12,x,12,-3"
  // locks room 12 alone.
  for (const QString &K : AOdaListesi.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool Tamam = false;
    const qint64 Kod = K.trimmed().toLongLong(&Tamam);
    if (Tamam && Kod > 0 && !Kodlar.contains(QString::number(Kod)))
      Kodlar << QString::number(Kod);
  }
  // An empty IN () is not valid SQL, so a list without a usable key returns here and locks
  // nothing.
  if (Kodlar.isEmpty())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(AConnection);
  if (ATransaction)
    Q.SetTransaction(ATransaction);
  Q.SQL()->SetText(QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT WHERE ODABLKODU IN (%1) WITH LOCK")
                       .arg(Kodlar.join(QLatin1Char(','))));
  // Each row is locked as it is fetched.
  Q.Open();
  // The rows' contents are not needed. The loop only makes sure that each room is fetched and
  // thereby locked, not just the first.
  while (!Q.Eof())
    Q.Next();
  Q.Close();
}

QString RezOdaKilitliMesaji() {
  return QStringLiteral("Oda kaydı başka bir kullanıcı tarafından değiştiriliyor. Lütfen tekrar deneyiniz.");
}

// Locks first and checks second: in the other order another workstation could take the room
// between the two steps. Serbest returns without ending the transaction, so the caller can save
// under it and has to end it. Before Cakisma, Kilitli or an exception is handed back, a rollback
// has been tried.
TOdaKontrolu RezOdaKontrolu(qint64 ARezKodu, double ABas, double ABit, const QList<QPair<qint64, int>> &AYataklar,
                            const QString &AOdaListesi) {
  try {
    OdalariKilitle(AOdaListesi);
    // The check receives two callbacks, one to give the locks up and one to take them again.
    // Taking them again can fail as the first time did, and that TOdaKilitli is caught below too.
    const bool Cakisma = D_Genel->CakismalariKontrolEt(
        ARezKodu, ABas, ABit, AYataklar, AOdaListesi, [] { GeriAl(); }, [&AOdaListesi] { OdalariKilitle(AOdaListesi); });
    if (Cakisma) {
      // Nothing will be saved, so the rooms are released for other workstations at once.
      GeriAl();
      return TOdaKontrolu::Cakisma;
    }
    return TOdaKontrolu::Serbest;
  } catch (const TOdaKilitli &) {
    // No rollback here, because OdalariKilitle has already done it before raising.
    return TOdaKontrolu::Kilitli;
  } catch (...) {
    GeriAl();
    throw;
  }
}

std::unique_ptr<TRezCakismaListesi> RezCakismaListesiYap(TComponent *AOwner) {
  return std::make_unique<TCakismaListesiBagi>(AOwner);
}

TF_RezCakismaListesiF::TF_RezCakismaListesiF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("F_RezCakismaListesiF"));
  SetCaption(QStringLiteral("Rezervasyon Çakışma Listesi"));
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(860);
  SetClientHeight(380);
  Olustur();
  BeginLoading();
  EndLoading();
  OnClose = [this](TObject *Sender, TCloseAction &Action) { FormClose(Sender, Action); };
}

TF_RezCakismaListesiF::~TF_RezCakismaListesiF() = default;

void TF_RezCakismaListesiF::Olustur() {
  // 1. The query on the hotel connection with its columns, labels and display texts.
  IBQuery1 = new TDkAdQuery(this);
  IBQuery1->SetName(QStringLiteral("IBQuery1"));
  if (D_Genel) {
    // The query shares the connection and the transaction with the room locks taken by
    // OdalariKilitle, so the check reads in the same transaction that holds them.
    IBQuery1->SetConnection(D_Genel->Ana_DB);
    IBQuery1->SetTransaction(D_Genel->Ana_TR);
  }
  // Creates a lasting field object before the query has any SQL. That is why the grid set-up below
  // can ask for a DisplayLabel while the query is still closed. The column ODANO gets the object
  // name IBQuery1ODANO.
  auto Alan = [this](TField *AField, const char *AName, const char *ALabel, int ASize = 0) {
    AField->SetName(QStringLiteral("IBQuery1") + QString::fromLatin1(AName));
    AField->SetFieldName(QString::fromLatin1(AName));
    AField->SetDisplayLabel(QString::fromUtf8(ALabel));
    if (ASize)
      AField->Size = ASize;
    AField->SetDataSet(IBQuery1);
    return AField;
  };
  // The SELECT gives the joined name no alias, and Firebird calls such a column CONCATENATION. An
  // alias there would have to be repeated here and in the grid's column list.
  Alan(new TWideStringField(this), "CONCATENATION", "Müşteri Adı Soyadı", 61);
  Alan(new TWideStringField(this), "ODANO", "Oda No", 10);
  // YATAKNO is the query's alias for RM.YATAKTIP; it is the value RezCakismaBul compares with the
  // beds being saved.
  Alan(new TSmallintField(this), "YATAKNO", "Yatak No");
  Alan(new TDateField(this), "GELISTARIHI", "Geliş Tarihi");
  Alan(new TTimeField(this), "GELISSAATI", "Geliş Saati");
  Alan(new TDateField(this), "GIDISTARIHI", "Gidiş Tarihi");
  Alan(new TTimeField(this), "GIDISSAATI", "Gidiş Saati");
  Metinler(Alan(new TSmallintField(this), "BLOKE", "Blokeli"), {{1, QStringLiteral("Blokeli")}}, QStringLiteral("-"));
  // The query fetches only states 0 and 2, so "Giriş Yaptı" and "Rezerve Edildi" are the texts
  // that appear in this list.
  Metinler(Alan(new TSmallintField(this), "DURUM", "Durum"),
           {{0, QStringLiteral("Giriş Yaptı")},
            {1, QStringLiteral("Çıkış Yaptı")},
            {2, QStringLiteral("Rezerve Edildi")},
            {3, QStringLiteral("İptal")}},
           QString());
  Metinler(Alan(new TSmallintField(this), "ODASAHIBI", "Oda Sahibi"), {{1, QStringLiteral("Evet")}},
           QStringLiteral("-"));
  Alan(new TLargeintField(this), "BLKODU", "BLKODU");
  Alan(new TLargeintField(this), "BLREZERVASYONKODU", "BL.REZ.KODU");
  Alan(new TLargeintField(this), "BLMUSTERIKODU", "BLMUSTERIKODU");
  Alan(new TLargeintField(this), "BLODAKODU", "BLODAKODU");
  DataSource1 = new TDataSource(this);
  DataSource1->SetName(QStringLiteral("DataSource1"));
  DataSource1->SetDataSet(IBQuery1);

  // 2. The header and what was found.
  PanelUst = NewControl<TPanel>(this, this, "PanelUst", 0, 0, 860, 62);
  PanelUst->SetAlign(alTop);
  PanelUst->SetBevelOuter(bvNone);
  PanelUst->SetCaption(QString());
  LabelBaslik = NewControl<TLabel>(this, PanelUst, "LabelBaslik", 12, 8, 836, 22);
  QFont B = LabelBaslik->font();
  B.setPixelSize(16);
  B.setBold(true);
  LabelBaslik->setFont(B);
  QPalette P = LabelBaslik->palette();
  P.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  LabelBaslik->setPalette(P);
  // The caption after the font, so that the label sizes itself to the bold text.
  LabelBaslik->SetCaption(QStringLiteral("TARİH ARALIĞI ÇAKIŞMASI"));
  LabelAciklama = NewControl<TLabel>(this, PanelUst, "LabelAciklama", 12, 36, 836, 18);
  LabelAciklama->SetCaption(QStringLiteral("Girdiğiniz tarih aralığında bir yada daha fazla oda için başka "
                                           "rezervasyon kayıtlarıyla çakışma tespit edildi."));

  // 3. The buttons at the bottom.
  PanelAlt = NewControl<TPanel>(this, this, "PanelAlt", 0, 338, 860, 42);
  PanelAlt->SetAlign(alBottom);
  PanelAlt->SetBevelOuter(bvNone);
  PanelAlt->SetCaption(QString());
  BtnEngelle = NewControl<TButton>(this, PanelAlt, "BtnEngelle", 508, 7, 170, 28);
  BtnEngelle->SetCaption(QStringLiteral("Çakışmayı Engelle"));
  // Enter picks the button that stops the saving; ignoring the overlap takes a deliberate click
  // and a confirmation.
  BtnEngelle->SetDefault(true);
  BtnEngelle->OnClick = [this](TObject *Sender) { BtnEngelleClick(Sender); };
  BtnOnemseme = NewControl<TButton>(this, PanelAlt, "BtnOnemseme", 682, 7, 170, 28);
  BtnOnemseme->SetCaption(QStringLiteral("Çakışmayı Önemseme"));
  BtnOnemseme->OnClick = [this](TObject *Sender) { BtnOnemsemeClick(Sender); };

  // 4. The overlapping lines.
  DKRXDBGrid1 = NewControl<TDKRXDBGrid>(this, this, "DKRXDBGrid1", 0, 62, 860, 276);
  DKRXDBGrid1->SetAlign(alClient);
  DKRXDBGrid1->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                          dgAlwaysShowSelection);
  DKRXDBGrid1->SetReadOnly(true);
  DKRXDBGrid1->SetDataSource(DataSource1);
  const struct {
    const char *Alan;
    const char *Baslik; // empty: the column's label
    int Genislik;       // 0: the grid's own
  } Sutunlar[] = {{"BLREZERVASYONKODU", "RZ.KODU", 50},
                  {"CONCATENATION", "", 120},
                  {"ODANO", "", 45},
                  {"YATAKNO", "", 48},
                  {"GELISTARIHI", "", 0},
                  {"GIDISTARIHI", "", 0},
                  {"GELISSAATI", "", 55},
                  {"GIDISSAATI", "", 55},
                  {"BLOKE", "", 0},
                  {"DURUM", "", 90},
                  {"ODASAHIBI", "", 58}};
  // A column is at least as wide as its title and its longest text need in the grid's
  // font, so that neither is cut.
  const QFontMetrics Olcu(DKRXDBGrid1->horizontalHeader()->font());
  // The widest of the given texts plus 14 pixels of margin; a title of 48 pixels asks for 62.
  const auto Gerekli = [&Olcu](const QStringList &AMetinler) {
    int En = 0;
    for (const QString &M : AMetinler)
      En = std::max(En, Olcu.horizontalAdvance(M) + 14);
    return En;
  };
  for (const auto &S : Sutunlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    const QString Ad = QString::fromLatin1(S.Alan);
    C->SetFieldName(Ad);
    // A column without a title of its own takes the field's label set above. The titles in the
    // table are read as Latin-1, which suits "RZ.KODU".
    const QString Baslik = *S.Baslik ? QString::fromLatin1(S.Baslik) : IBQuery1->FieldByName(Ad)->DisplayLabel();
    C->Title().SetCaption(Baslik);
    // The texts to be measured are listed by hand: the title, and for the state and time columns
    // their longest values. A longer state text has to be added here as well, or the column may
    // cut it.
    QStringList Metinler{Baslik};
    if (Ad == QLatin1String("DURUM"))
      Metinler << QStringLiteral("Rezerve Edildi") << QStringLiteral("Çıkış Yaptı");
    else if (Ad == QLatin1String("GELISSAATI") || Ad == QLatin1String("GIDISSAATI"))
      Metinler << QStringLiteral("00:00:00");
    // The table's width is a minimum: with 50 given and 62 needed the column becomes 62. Columns
    // with 0 are left at the grid's own width.
    if (S.Genislik)
      C->SetWidth(std::max(S.Genislik, Gerekli(Metinler)));
  }
}

// The case of a single bed: it wraps the room and bed into a list of one pair, so both forms of
// the call follow the same rules.
bool TF_RezCakismaListesiF::CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                                         qint64 CurrOdaBlKodu, int CurrYatakNo, const QString &OdaBLKodlari) {
  return CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, {{CurrOdaBlKodu, CurrYatakNo}}, OdaBLKodlari);
}

// The keys of all lines the last check read, including those that did not count as a conflict.
QList<qint64> TF_RezCakismaListesiF::Satirlar() const { return FSatirlar; }

// The query stays open when this returns, since ShowModal shows its rows; FormClose closes it.
// FSatirlar is refilled on each call.
bool TF_RezCakismaListesiF::CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                                         const QList<QPair<qint64, int>> &AYataklar, const QString &OdaBLKodlari) {
  IBQuery1->DisableControls();
  // Switches the grid back on in a destructor, so this also happens when the query raises.
  // Otherwise the list would stay frozen.
  struct TSerbest {
    TDkAdQuery *Q;
    ~TSerbest() { Q->EnableControls(); }
  } Serbest{IBQuery1};
  RezCakismaSorgusu(IBQuery1, iCurrBlRzKodu, KucukTarih, BuyukTarih, OdaBLKodlari);
  return RezCakismaBul(IBQuery1, AYataklar, &FSatirlar);
}

// Leaves AQ open with the overlapping lines. It works on any query handed in, so the check can run
// without the form.
void RezCakismaSorgusu(TDkAdQuery *AQ, qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                       const QString &OdaBLKodlari) {
  // 1. The overlapping lines of other stays, checked in or reserved, in the rooms asked for;
  // s and e are a line's arrival and departure, K and B the period being saved.
  const QString OdaKosulu = OdaSarti(OdaBLKodlari);
  AQ->Close();
  TStrings *S = AQ->SQL();
  S->Clear();
  S->Add(QStringLiteral("SELECT M.ADI || ' ' || M.SOYADI, O.ODANO, RM.YATAKTIP AS YATAKNO, "
                        "RZ.GELIS_TARIHI AS GELISTARIHI, RZ.GELIS_SAAT AS GELISSAATI,"));
  S->Add(QStringLiteral("  RZ.GIDIS_TARIHI AS GIDISTARIHI, RZ.GIDIS_SAAT AS GIDISSAATI, RM.BLOKE, RM.DURUM, "
                        "RM.ODASAHIBI, RM.BLKODU, RM.BLREZERVASYONKODU, RM.BLMUSTERIKODU, RM.BLODAKODU"));
  S->Add(QStringLiteral("FROM REZERVASYON_MUSTERI RM"));
  // An inner join gives the same lines (the conditions on RZ need its row) and lets the
  // engine filter by the period before it reads the guest and the room of each line.
  S->Add(QStringLiteral("JOIN REZERVASYON RZ ON RM.BLREZERVASYONKODU = RZ.BLRZKODU"));
  S->Add(QStringLiteral("LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU"));
  S->Add(QStringLiteral("LEFT JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU"));
  // The stay being saved is left out, as it would otherwise overlap itself. Lines in state 1
  // (checked out) or 3 (cancelled) no longer occupy a room.
  S->Add(QStringLiteral("WHERE RZ.BLRZKODU <> :REZKODU AND (RM.DURUM = 0 OR RM.DURUM = 2) AND ") + OdaKosulu);
  // Date plus time gives one moment to compare. This line finds stays that are running when the
  // period begins. With K at 10 May 14:00, a stay leaving at 15:00 matches, while one leaving at
  // exactly 14:00 does not, so a room can be handed over at the same moment.
  S->Add(QStringLiteral("  AND ((RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT > :K)"));
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :B AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)"));
  // Covers a stay that encloses the whole period, such as 9 to 13 May around 10 to 12 May.
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)"));
  // Covers a stay that lies wholly inside the period and so spans neither K nor B, such as one
  // within 11 May.
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT >= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT <= :B))"));
  AQ->ParamByName(QStringLiteral("REZKODU"))->SetAsLargeInt(iCurrBlRzKodu);
  AQ->ParamByName(QStringLiteral("K"))->SetAsSQLTimeStamp(KucukTarih);
  AQ->ParamByName(QStringLiteral("B"))->SetAsSQLTimeStamp(BuyukTarih);
  AQ->Open();
}

// Expects AQ open with the columns of RezCakismaSorgusu. With room 12, bed 1 being saved, a line
// in room 12, bed 2 is listed but does not count, unless it is blocked: a blocked line counts
// whatever its bed.
bool RezCakismaBul(TDkAdQuery *AQ, const QList<QPair<qint64, int>> &AYataklar, QList<qint64> *ASatirlar) {
  // 2. A blocked line in any of the rooms, or a line in a room and bed being saved.
  TField *Bloke = AQ->FieldByName(QStringLiteral("BLOKE"));
  TField *Oda = AQ->FieldByName(QStringLiteral("BLODAKODU"));
  TField *Yatak = AQ->FieldByName(QStringLiteral("YATAKNO"));
  TField *Satir = AQ->FieldByName(QStringLiteral("BLKODU"));
  bool Sonuc = false;
  if (ASatirlar)
    ASatirlar->clear();
  // The loop does not stop at the first hit, because ASatirlar has to receive the key of each
  // line.
  for (AQ->First(); !AQ->Eof(); AQ->Next()) {
    if (ASatirlar)
      *ASatirlar << Satir->AsLargeInt();
    // Room and bed are compared only when both are set. A null read as a number could otherwise
    // pass for a real room or bed.
    if (Bloke->AsInteger() == 1 ||
        (!Oda->IsNull() && !Yatak->IsNull() && AYataklar.contains({Oda->AsLargeInt(), Yatak->AsInteger()})))
      Sonuc = true;
  }
  // Back to the first line, so that the grid does not open at the end of the list.
  AQ->First();
  return Sonuc;
}

void TF_RezCakismaListesiF::BtnEngelleClick(TObject *) { SetModalResult(mrCancel); }

// Only a confirmed question ends the form with mrOk. After any other answer no result is set and
// the list stays open for another choice.
void TF_RezCakismaListesiF::BtnOnemsemeClick(TObject *) {
  const QString Soru = QStringLiteral("Çakışma Dikkate Alınmayacak, Onaylıyor musunuz?");
  const int Cevap = gDkZenvaraGenel
                        ? gDkZenvaraGenel->MesajKutusu(gDkZenvaraGenel->_(Soru),
                                                       gDkZenvaraGenel->_(QStringLiteral("Önemseme")),
                                                       MB_YESNO | MB_ICONQUESTION)
                        : MessageBox(Soru, QStringLiteral("Önemseme"), MB_YESNO | MB_ICONQUESTION);
  if (Cevap == IDYES)
    SetModalResult(mrOk);
}

// Closes the query but not the result: Satirlar still returns the keys afterwards, because
// FSatirlar is a list of its own.
void TF_RezCakismaListesiF::FormClose(TObject *, TCloseAction &) { IBQuery1->Close(); }
