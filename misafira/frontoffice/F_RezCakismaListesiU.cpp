#include "misafira/frontoffice/F_RezCakismaListesiU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/NewControl.h"
#include "platform/ui/StdCtrls.h"

#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QStringList>

namespace {

// The room keys of the list as integers, written back as the query's room condition: no
// other text reaches the statement.
QString OdaSarti(const QString &AOdaBLKodlari) {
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
  AField->OnGetText = [AMetinler = std::move(AMetinler), ADiger](TField *F, QString &Text, bool) {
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
  ~TCakismaListesiBagi() override { delete FForm.data(); }
  bool CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih, qint64 CurrOdaBlKodu,
                    int CurrYatakNo, const QString &OdaBLKodlari) override {
    return FForm->CakismaVarmi(iCurrBlRzKodu, KucukTarih, BuyukTarih, CurrOdaBlKodu, CurrYatakNo, OdaBLKodlari);
  }
  int ShowModal() override { return FForm->ShowModal(); }

private:
  QPointer<TF_RezCakismaListesiF> FForm;
};

} // namespace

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
    IBQuery1->SetConnection(D_Genel->Ana_DB);
    IBQuery1->SetTransaction(D_Genel->Ana_TR);
  }
  auto Alan = [this](TField *AField, const char *AName, const char *ALabel, int ASize = 0) {
    AField->SetName(QStringLiteral("IBQuery1") + QString::fromLatin1(AName));
    AField->SetFieldName(QString::fromLatin1(AName));
    AField->SetDisplayLabel(QString::fromUtf8(ALabel));
    if (ASize)
      AField->Size = ASize;
    AField->SetDataSet(IBQuery1);
    return AField;
  };
  Alan(new TWideStringField(this), "CONCATENATION", "Müşteri Adı Soyadı", 61);
  Alan(new TWideStringField(this), "ODANO", "Oda No", 10);
  Alan(new TSmallintField(this), "YATAKNO", "Yatak No");
  Alan(new TDateField(this), "GELISTARIHI", "Geliş Tarihi");
  Alan(new TTimeField(this), "GELISSAATI", "Geliş Saati");
  Alan(new TDateField(this), "GIDISTARIHI", "Gidiş Tarihi");
  Alan(new TTimeField(this), "GIDISSAATI", "Gidiş Saati");
  Metinler(Alan(new TSmallintField(this), "BLOKE", "Blokeli"), {{1, QStringLiteral("Blokeli")}}, QStringLiteral("-"));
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
  LabelBaslik->SetCaption(QStringLiteral("TARİH ARALIĞI ÇAKIŞMASI"));
  QFont B = LabelBaslik->font();
  B.setPixelSize(16);
  B.setBold(true);
  LabelBaslik->setFont(B);
  QPalette P = LabelBaslik->palette();
  P.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
  LabelBaslik->setPalette(P);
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
  for (const auto &S : Sutunlar) {
    TColumn *C = DKRXDBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(S.Alan));
    C->Title().SetCaption(*S.Baslik ? QString::fromLatin1(S.Baslik)
                                    : IBQuery1->FieldByName(QString::fromLatin1(S.Alan))->DisplayLabel());
    if (S.Genislik)
      C->SetWidth(S.Genislik);
  }
}

bool TF_RezCakismaListesiF::CakismaVarmi(qint64 iCurrBlRzKodu, double KucukTarih, double BuyukTarih,
                                         qint64 CurrOdaBlKodu, int CurrYatakNo, const QString &OdaBLKodlari) {
  // 1. The overlapping lines of other stays, checked in or reserved, in the rooms asked for;
  // s and e are a line's arrival and departure, K and B the period being saved.
  const QString OdaKosulu = OdaSarti(OdaBLKodlari);
  IBQuery1->DisableControls();
  struct TSerbest {
    TDkAdQuery *Q;
    ~TSerbest() { Q->EnableControls(); }
  } Serbest{IBQuery1};
  IBQuery1->Close();
  TStrings *S = IBQuery1->SQL();
  S->Clear();
  S->Add(QStringLiteral("SELECT M.ADI || ' ' || M.SOYADI, O.ODANO, RM.YATAKTIP AS YATAKNO, "
                        "RZ.GELIS_TARIHI AS GELISTARIHI, RZ.GELIS_SAAT AS GELISSAATI,"));
  S->Add(QStringLiteral("  RZ.GIDIS_TARIHI AS GIDISTARIHI, RZ.GIDIS_SAAT AS GIDISSAATI, RM.BLOKE, RM.DURUM, "
                        "RM.ODASAHIBI, RM.BLKODU, RM.BLREZERVASYONKODU, RM.BLMUSTERIKODU, RM.BLODAKODU"));
  S->Add(QStringLiteral("FROM REZERVASYON_MUSTERI RM"));
  S->Add(QStringLiteral("LEFT JOIN REZERVASYON RZ ON RM.BLREZERVASYONKODU = RZ.BLRZKODU"));
  S->Add(QStringLiteral("LEFT JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU"));
  S->Add(QStringLiteral("LEFT JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU"));
  S->Add(QStringLiteral("WHERE RZ.BLRZKODU <> :REZKODU AND (RM.DURUM = 0 OR RM.DURUM = 2) AND ") + OdaKosulu);
  S->Add(QStringLiteral("  AND ((RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT > :K)"));
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :B AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)"));
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT <= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT >= :B)"));
  S->Add(QStringLiteral("    OR (RZ.GELIS_TARIHI + RZ.GELIS_SAAT >= :K AND RZ.GIDIS_TARIHI + RZ.GIDIS_SAAT <= :B))"));
  IBQuery1->ParamByName(QStringLiteral("REZKODU"))->SetAsLargeInt(iCurrBlRzKodu);
  IBQuery1->ParamByName(QStringLiteral("K"))->SetAsSQLTimeStamp(KucukTarih);
  IBQuery1->ParamByName(QStringLiteral("B"))->SetAsSQLTimeStamp(BuyukTarih);

  // 2. A blocked line in any of the rooms, or a line in the room and bed being saved.
  IBQuery1->Open();
  TField *Bloke = IBQuery1->FieldByName(QStringLiteral("BLOKE"));
  TField *Oda = IBQuery1->FieldByName(QStringLiteral("BLODAKODU"));
  TField *Yatak = IBQuery1->FieldByName(QStringLiteral("YATAKNO"));
  bool Sonuc = false;
  for (IBQuery1->First(); !IBQuery1->Eof(); IBQuery1->Next()) {
    if (Bloke->AsInteger() == 1 ||
        (!Oda->IsNull() && !Yatak->IsNull() && Oda->AsLargeInt() == CurrOdaBlKodu && Yatak->AsInteger() == CurrYatakNo)) {
      Sonuc = true;
      break;
    }
  }
  IBQuery1->First();
  return Sonuc;
}

void TF_RezCakismaListesiF::BtnEngelleClick(TObject *) { SetModalResult(mrCancel); }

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

void TF_RezCakismaListesiF::FormClose(TObject *, TCloseAction &) { IBQuery1->Close(); }
