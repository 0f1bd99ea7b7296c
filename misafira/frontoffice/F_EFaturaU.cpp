/*
 * Lists e-invoices in a mode taken from FormDurumKodu (new ones to send, sent ones still open,
 * finished ones) and works on the listed rows. Olustur builds the controls, WM_DEFAULTAYARYUKLE
 * leads to the settings, the sender object and the first list, and Gosterildi fits the buttons to
 * the mode. Sending, state queries and printing first copy their rows into TEFSatir values and
 * then go through FEStatetSender_Otel invoice by invoice. Messages pass through Hata and Bilgi,
 * which OperationMessage can take over.
 */
#include "misafira/frontoffice/F_EFaturaU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"
#include "dklib/navigation/DkProjeGenelFormU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "dklib/navigation/K_PGFMesajU.h"
#include "misafira/frontoffice/A_CariAraU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramEnd.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/win/Shell.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

using namespace KartKontrolleri;
using namespace EStatetSender_OtelU;

TF_EFaturaF *F_EFaturaF = nullptr;

namespace {

// Modes (every other one is the sending of new invoices).
constexpr int CEFDurum = 2;
constexpr int CEFGonderilmis = 3;

// A copy of the row values that the batch operations need. Working from copies frees them from the
// cursor of Fatura_Q, which moves while the rows are collected and loses its place when the list
// is read again.
struct TEFSatir {
  qint64 Kod = 0;
  int Turu = 0;
  int GondTipi = 0;
  QString FaturaNo;
  QString Guid;
};

TEFSatir EFSatirOku(TDataSet *AQ) {
  TEFSatir S;
  S.Kod = AQ->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  S.Turu = AQ->FieldByName(QStringLiteral("EFATURA_TURU"))->AsInteger();
  S.GondTipi = AQ->FieldByName(QStringLiteral("EFATURA_GONDTIPI"))->AsInteger();
  S.FaturaNo = AQ->FieldByName(QStringLiteral("FATURANO"))->AsString();
  // Blanks around the stored value would fail the form test of EFDosyaAdiOlur and would also be
  // sent along in the state query, so they are cut here once for both uses.
  S.Guid = AQ->FieldByName(QStringLiteral("EFATURA_GUID"))->AsString().trimmed();
  return S;
}

// A document UUID is a file name only in its 8-4-4-4-12 form.
bool EFDosyaAdiOlur(const QString &AGuid) {
  // Compiled on the first call and then reused. The anchors make the whole text match, so a value
  // with a slash, a dot or an extra character is refused and cannot change the folder of the path
  // built from it.
  static const QRegularExpression Form(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  return Form.match(AGuid).hasMatch();
}

} // namespace

TF_EFaturaF::TF_EFaturaF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_EFaturaF"));
  SetCaption(QStringLiteral("e-Fatura"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(980);
  SetClientHeight(560);
  // Printing and the report window are held as replaceable functions. Their callers test them
  // before use, so either may be empty.
  PDFYazdir = &TF_EFaturaF::LpIleYazdir;
  RaporGoster = [](const QString &AText) {
    if (!gDkProjeGenel || !gDkProjeGenel->K_MesajF)
      return;
    gDkProjeGenel->K_MesajF->MesajAyarla(AText);
    gDkProjeGenel->K_MesajF->ShowModal();
  };
  Olustur();
  BeginLoading();
  EndLoading();
  // Settings, sender and first list wait for this message instead of being loaded in the
  // constructor, where they would run before the caller has had a chance to set up the form.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanlariYukle(); });
  OnShow = [this](TObject *) { Gosterildi(); };
  OnClose = [this](TObject *, TCloseAction &Action) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormAyarKaydet(this, QString());
    KartKapandi(this, F_EFaturaF, Action);
  };
}

TF_EFaturaF::~TF_EFaturaF() {
  // The sender is created without an owner, so the form has to delete it itself.
  delete FEStatetSender_Otel;
  FEStatetSender_Otel = nullptr;
  if (F_EFaturaF == this)
    F_EFaturaF = nullptr;
}

QString TF_EFaturaF::SonDurumKodlari() {
  // The CASE is worked out for each row, so the list depends on the scenario: code 33 belongs to
  // it for scenarios 1, 3 and 4, while scenario 2 gets -1 in that place. The text uses the alias
  // F, which a query that includes it must give to RZFATURA.
  return QStringLiteral("9101,9102,9986,9987,9988,24, CASE WHEN F.EFATURA_SENARYO IN (1,3,4) THEN 33 WHEN "
                        "F.EFATURA_SENARYO=2 THEN -1 END ,54,60,61");
}

QString TF_EFaturaF::ModBasligi() const {
  switch (FormDurumKodu()) {
  case CEFDurum:
    return QStringLiteral("e-Fatura Durum Sorgula");
  case CEFGonderilmis:
    return QStringLiteral("Gönderilmiş e-Faturalar");
  default:
    return QStringLiteral("e-Fatura Gönderimi");
  }
}

QString TF_EFaturaF::ModSarti() const {
  // Both modes take sent invoices and split them by one list of codes: mode 2 keeps those outside
  // it, mode 3 those in it. COALESCE turns a missing state into 0, which is not in the list, so an
  // invoice without an answer so far counts as open; a bare NULL would fail NOT IN and vanish from
  // both modes.
  if (FormDurumKodu() == CEFDurum || FormDurumKodu() == CEFGonderilmis)
    return QStringLiteral("AND F.EFATURA_DURUM=2 AND COALESCE(F.EFATURA_GIB_DURUM,0) %1 IN(%2) ")
        .arg(FormDurumKodu() == CEFDurum ? QStringLiteral("NOT") : QString(), SonDurumKodlari());
  return QStringLiteral("AND F.EFATURA_DURUM=1");
}

void TF_EFaturaF::Olustur() {
  Fatura_Q = new TDkAdQuery(this);
  Fatura_Q->SetName(QStringLiteral("Fatura_Q"));
  if (D_Genel) {
    Fatura_Q->SetConnection(D_Genel->Ana_DB);
    Fatura_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  Fatura_S = new TDataSource(this);
  Fatura_S->SetName(QStringLiteral("Fatura_S"));
  Fatura_S->SetDataSet(Fatura_Q);

  // The actions come first because the buttons below are linked to them. Their handlers read
  // members such as DBGrid1 when they run, not now, so it does not matter that the grid is created
  // later.
  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Filtrele = Aksiyon(ActionList1, "Filtrele", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                     [this] { FiltreleExecute(); });
  Temizle = Aksiyon(ActionList1, "Temizle", QStringLiteral("Temizle"), QStringLiteral("F3"),
                    [this] { TemizleExecute(); });
  FiltrelemeOzellestir = Aksiyon(ActionList1, "FiltrelemeOzellestir", QStringLiteral("Filtreleme Özelleştir"),
                                 QStringLiteral("F7"), [this] { Genel::FiltreOzellestir(ActiveControl()); });
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QStringLiteral("F12"), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  KartiniAc = Aksiyon(ActionList1, "KartiniAc", QStringLiteral("Kartını Aç"), QString(), [this] { KartiniAcExecute(); });
  KartiniAc->SetHint(QStringLiteral("Rezervasyonu ve Faturayı Aç"));
  MnlFtOny = Aksiyon(ActionList1, "MnlFtOny", QStringLiteral("Mnl.Ft.Ony."), QString(), [this] { MnlFtOnyExecute(); });
  MnlFtOny->SetHint(QStringLiteral("Manuel Fatura Onaylama"));
  SecilenleriGonder = Aksiyon(ActionList1, "SecilenleriGonder", QStringLiteral("Seçilenleri Gönder"), QString(),
                              [this] { SecilenleriGonderExecute(); });
  DurumSorgula = Aksiyon(ActionList1, "DurumSorgula", QStringLiteral("Durum Sorgula"), QString(),
                         [this] { DurumSorgulaExecute(); });
  TumunuSec = Aksiyon(ActionList1, "TumunuSec", QStringLiteral("Tümünü Seç"), QString(), [this] {
    DBGrid1->selectAll();
  });
  SecimleriKaldir = Aksiyon(ActionList1, "SecimleriKaldir", QStringLiteral("Seçimleri Kaldır"), QString(),
                            [this] { DBGrid1->clearSelection(); });
  Yazdir = Aksiyon(ActionList1, "Yazdir", QStringLiteral("Yazdır"), QString(), [this] { YazdirExecute(); });

  DkFormHeader1 = Baslik(this, QStringLiteral("e-Fatura Gönderimi"));
  PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  int X = 8;
  // The tuples hold the addresses of the button members, which lets one loop fill them. A width of
  // 112 and a gap of 4 put the buttons at 8, 124, 240 and so on; Gosterildi places them again once
  // the mode has hidden some.
  for (auto [B, A, N] : {std::tuple{&btnGonder, SecilenleriGonder, "btnGonder"},
                         std::tuple{&btnTumunuSec, TumunuSec, "btnTumunuSec"},
                         std::tuple{&btnSecimleriKaldir, SecimleriKaldir, "btnSecimleriKaldir"},
                         std::tuple{&btnDurumSorgula, DurumSorgula, "btnDurumSorgula"},
                         std::tuple{&btnYazdir, Yazdir, "btnYazdir"},
                         std::tuple{&btnMnlFtOny, MnlFtOny, "btnMnlFtOny"},
                         std::tuple{&btnKartiniAc, KartiniAc, "btnKartiniAc"}}) {
    *B = Buton(this, PanelButon, N, QString(), X, 5, 112);
    (*B)->SetAction(A);
    X += 116;
  }
  btnSecenekler = Buton(this, PanelButon, "btnSecenekler", QStringLiteral("Seçenekler"), X, 5, 100);
  btnSecenekler->OnClick = [this](TObject *) { PanelSecenekler->SetVisible(!PanelSecenekler->Visible()); };
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 872, 5, 100);
  btnKapat->SetAction(Kapat);

  PanelSecenekler = Panel(this, this, "PanelSecenekler", alTop, 30);
  Etiket(this, PanelSecenekler, QStringLiteral("Kağıt olarak kaydedilen e-Arşiv faturalarını"), 8, 8, 250);
  CheckOtomatikYazdir = new TCheckBox(this);
  CheckOtomatikYazdir->SetName(QStringLiteral("CheckOtomatikYazdir"));
  CheckOtomatikYazdir->SetParent(PanelSecenekler);
  CheckOtomatikYazdir->SetCaption(QStringLiteral("Otomatik Yazdır"));
  CheckOtomatikYazdir->SetBounds(270, 6, 120, 20);
  CheckGoruntule = new TCheckBox(this);
  CheckGoruntule->SetName(QStringLiteral("CheckGoruntule"));
  CheckGoruntule->SetParent(PanelSecenekler);
  CheckGoruntule->SetCaption(QStringLiteral("Görüntüle"));
  CheckGoruntule->SetBounds(400, 6, 100, 20);
  PanelSecenekler->SetVisible(false);

  // The filters.
  PanelFiltre = Panel(this, this, "PanelFiltre", alTop, 64);
  Etiket(this, PanelFiltre, QStringLiteral("Tarihinden"), 8, 8, 70);
  Etiket(this, PanelFiltre, QStringLiteral("Tarihine"), 8, 36, 70);
  auto Tarih = [this](const char *AName, DkFiltre::TDateFilterType ATip, int ATop) {
    auto *D = new TDkFiltreDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(PanelFiltre);
    D->SetBounds(80, ATop, 100, 22);
    // The filter fields are written with the aliases F and C of the statement in FiltreleExecute,
    // so renaming an alias there means changing them here as well.
    D->SetF_FieldName(QStringLiteral("F.FATURATARIHI"));
    D->SetF_FilterType(ATip);
    return D;
  };
  DateTARIH1 = Tarih("DateTARIH1", DkFiltre::dftBuyukEsit, 8);
  DateTARIH2 = Tarih("DateTARIH2", DkFiltre::dftKucukEsit, 36);
  Etiket(this, PanelFiltre, QStringLiteral("Fatura No"), 196, 8, 70);
  EditFATURANO = new TDkFiltreEdit(this);
  EditFATURANO->SetName(QStringLiteral("EditFATURANO"));
  EditFATURANO->SetParent(PanelFiltre);
  EditFATURANO->SetBounds(270, 8, 140, 22);
  EditFATURANO->SetF_FieldName(QStringLiteral("F.FATURANO"));
  EditFATURANO->SetF_FilterType(DkFiltre::ftEsit);
  Etiket(this, PanelFiltre, QStringLiteral("Cari Kodu"), 196, 36, 70);
  EditCARIKODU = new TDkFiltreEdit(this);
  EditCARIKODU->SetName(QStringLiteral("EditCARIKODU"));
  EditCARIKODU->SetParent(PanelFiltre);
  EditCARIKODU->SetBounds(270, 36, 116, 22);
  EditCARIKODU->SetF_FieldName(QStringLiteral("C.CARIKODU"));
  EditCARIKODU->SetF_FilterType(DkFiltre::ftEsit);
  btnCariBul = Buton(this, PanelFiltre, "btnCariBul", QStringLiteral("..."), 388, 36, 22, 22);
  btnCariBul->OnClick = [this](TObject *) { CariBul(); };
  btnTemizle = Buton(this, PanelFiltre, "btnTemizle", QString(), 760, 34, 100);
  btnTemizle->SetAction(Temizle);
  btnFiltrele = Buton(this, PanelFiltre, "btnFiltrele", QString(), 866, 34, 100);
  btnFiltrele->SetAction(Filtrele);

  PanelEkFiltre = Panel(this, PanelFiltre, "PanelEkFiltre", alNone, 0);
  PanelEkFiltre->SetBounds(420, 2, 336, 60);
  auto Secim = [this](const char *AName, const QString &ACaption, const char *AAlan, int ALeft, int ATop) {
    Etiket(this, PanelEkFiltre, ACaption, ALeft, ATop + 2, 80);
    auto *C = new TDkFiltreLangCombo(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(PanelEkFiltre);
    C->SetBounds(ALeft + 82, ATop, 84, 22);
    C->SetF_FieldName(QString::fromLatin1(AAlan));
    return C;
  };
  ComboDURUMU = Secim("ComboDURUMU", QStringLiteral("Durumu"), "F.EFATURA_GIB_DURUM", 0, 6);
  ComboGONDTIPI = Secim("ComboGONDTIPI", QStringLiteral("Gönderim Tipi"), "F.EFATURA_GONDTIPI", 0, 34);
  // Captions and values are matched by index: "Kağıt" stands at 1 and gives the value 1, which
  // SecilenleriGonderExecute also tests as GondTipi. A new entry has to go into both lists at the
  // same place.
  ComboGONDTIPI->Items().Add(QStringLiteral("Tümü"));
  ComboGONDTIPI->Items().Add(QStringLiteral("Kağıt"));
  ComboGONDTIPI->Items().Add(QStringLiteral("Elektronik"));
  ComboGONDTIPI->Values().Add(QString());
  ComboGONDTIPI->Values().Add(QStringLiteral("1"));
  ComboGONDTIPI->Values().Add(QStringLiteral("2"));
  ComboEFATURATURU = Secim("ComboEFATURATURU", QStringLiteral("e-Fatura Türü"), "F.EFATURA_TURU", 170, 6);
  Etiket(this, PanelEkFiltre, QStringLiteral("Yazdırıldı"), 170, 36, 80);
  ComboYAZDIRILDI = new TDkFiltreComboBox(this);
  ComboYAZDIRILDI->SetName(QStringLiteral("ComboYAZDIRILDI"));
  ComboYAZDIRILDI->SetParent(PanelEkFiltre);
  ComboYAZDIRILDI->SetBounds(252, 34, 84, 22);
  ComboYAZDIRILDI->SetStyle(csDropDownList);
  // The values of this box are complete SQL conditions instead of values to compare with a field,
  // which is why no field name is set.
  ComboYAZDIRILDI->SetF_SQLCode(true);
  ComboYAZDIRILDI->Items().Add(QStringLiteral("Tümü"));
  ComboYAZDIRILDI->Items().Add(QStringLiteral("Evet"));
  ComboYAZDIRILDI->Items().Add(QStringLiteral("Hayır"));
  {
    TStringList Sartlar;
    Sartlar.Add(QString());
    Sartlar.Add(QStringLiteral("COALESCE(F.FATURA_KESILDI,0)=1"));
    // COALESCE counts an invoice whose FATURA_KESILDI was never filled as not printed; with a
    // plain comparison to 0 a NULL row would be missing from this choice. YazdirExecute sets the
    // column to 1.
    Sartlar.Add(QStringLiteral("COALESCE(F.FATURA_KESILDI,0)=0"));
    ComboYAZDIRILDI->SetValues(Sartlar);
  }

  // The manual confirmation.
  PanelOnay = Panel(this, this, "PanelOnay", alTop, 36);
  LabelOnay = Etiket(this, PanelOnay, QStringLiteral("Manuel Fatura Onaylama"), 8, 10, 150);
  Etiket(this, PanelOnay, QStringLiteral("GUID"), 166, 10, 40);
  EditGUID = new TEdit(this);
  EditGUID->SetName(QStringLiteral("EditGUID"));
  EditGUID->SetParent(PanelOnay);
  EditGUID->SetBounds(210, 7, 300, 22);
  btnOnayTamam = Buton(this, PanelOnay, "btnOnayTamam", QStringLiteral("Tamam"), 520, 5, 90);
  btnOnayTamam->OnClick = [this](TObject *) { OnayTamam(); };
  btnOnayIptal = Buton(this, PanelOnay, "btnOnayIptal", QStringLiteral("İptal"), 616, 5, 90);
  btnOnayIptal->OnClick = [this](TObject *) { PanelOnay->SetVisible(false); };
  PanelOnay->SetVisible(false);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral(" Listelenen Kayıt Sayısı"), 160);
  StatusBar1->AddPanel(QString(), 100);
  StatusBar1->AddPanel(QStringLiteral("Birden fazla seçim yapmak için Ctrl + Mouse' un sol tuşunu kullanınız."), 400);
  auto *PanelSayi = Panel(this, this, "PanelSayi", alBottom, 28);
  btnKayitSayisi = Buton(this, PanelSayi, "btnKayitSayisi", QStringLiteral("?"), 0, 0, 28, 28);
  btnKayitSayisi->SetAlign(alRight);
  btnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // dgMultiSelect is what lets SecilenleriGonderExecute receive several rows. Editing is taken out
  // of the options, and the grid is set read-only besides.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection | dgMultiSelect);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(Fatura_S);
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"EFATURA_TURU", "e-Fatura Türü", 70},       {"FATURANO", "Fatura No", 135},
                  {"EFATURA_FATURANO", "e-Fatura ID", 120},    {"FATURATARIHI", "Fatura Tarihi", 80},
                  {"EFATURA_SENARYO", "Senaryo", 90},          {"TICARIUNVAN", "Ticari Ünvanı", 150},
                  {"ADI", "Adı", 80},                          {"SOYADI", "Soyadı", 80},
                  {"TOPLAMTUTAR", "Genel Toplam", 90},         {"EFATURA_ACIKLAMA", "e-Fatura Açıklama", 160},
                  {"ACIKLAMA", "Açıklama", 160}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    // The captions contain Turkish letters such as ü and ı and must be read as UTF-8; the field
    // names are plain ASCII, for which Latin-1 is enough.
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  // The kinds and scenarios as texts.
  Fatura_Q->AfterOpen = [](TDataSet *D) {
    if (TField *F = D->FindField(QStringLiteral("EFATURA_TURU")))
      F->OnGetText = [](TField *S, QString &Text, bool) {
        const int V = S->AsInteger();
        // A value other than 1 or 2 shows as an empty cell. The field itself keeps its number, so
        // EFSatirOku still reads the number through AsInteger.
        Text = V == 1 ? QStringLiteral("e-Fatura") : V == 2 ? QStringLiteral("e-Arşiv") : QString();
      };
    if (TField *F = D->FindField(QStringLiteral("EFATURA_SENARYO")))
      F->OnGetText = [](TField *S, QString &Text, bool) {
        const int V = S->AsInteger();
        Text = V == 1 ? QStringLiteral("Temel Fatura") : V == 2 ? QStringLiteral("Ticari Fatura") : QString();
      };
    QList<TField *> Tutarlar;
    // FindField gives a null pointer for a column that the result does not have, so the amount
    // format is applied just to the columns found.
    for (const char *A : {"FIYAT", "ARATOPLAM", "KDV_TUTARI", "TOPLAMTUTAR"})
      if (TField *F = D->FindField(QString::fromLatin1(A)))
        Tutarlar << F;
    if (D_Genel)
      TDkGenelCmp::FieldHassAyarla(Tutarlar, TutarFormati, TutarEditFormati);
  };
  // Enter in the dates and the account code filters.
  EnterIleIlerle(this, [this](QWidget *AOdak) {
    // The focus may sit in an edit field inside a date control rather than on the control itself,
    // so the parent widget is compared too. A null focus falls through to false.
    if (AOdak == DateTARIH1 || AOdak == DateTARIH2 || AOdak == EditCARIKODU ||
        (AOdak && (AOdak->parentWidget() == DateTARIH1 || AOdak->parentWidget() == DateTARIH2))) {
      Filtrele->Execute();
      return true;
    }
    return false;
  });
}

void TF_EFaturaF::VarsayilanlariYukle() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  // Reset before the guard below, so it is false even when the form cannot load anything for lack
  // of a connection.
  FATURADAN_BILGI_AL = false;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  // The state box must have its entries before TemizleExecute selects the first of them. In the
  // sending mode it stays empty, as its panel is hidden there.
  if (FormDurumKodu() == CEFDurum || FormDurumKodu() == CEFGonderilmis)
    DurumlariDoldur();
  G->FFormAyarYukle(this, {QStringLiteral("RZFATURA")}, {QString()}, Fatura_Q, nullptr, QString());
  // The message can arrive more than once, so the former sender is deleted before a new one is
  // made; otherwise each reload would leak one.
  delete FEStatetSender_Otel;
  FEStatetSender_Otel = new TEStatetSender_Otel();
  FEStatetSender_Otel->SetComponent(QStringLiteral("MISAFIRA"), 0, 0, G, nullptr, D_Genel->Ana_DB, nullptr);
  // The filters are cleared after the saved settings have been loaded and before the list is read,
  // so the first list is restricted by the mode and by KayitKodu, if that is set, not by old
  // filter entries.
  TemizleExecute();
  // The list opens with the invoices of its mode, as the clerk comes to work on them.
  FiltreleExecute();
}

void TF_EFaturaF::DurumKoduChange() {
  SetCaption(ModBasligi());
  // The mode may be set before Olustur has made the header; Gosterildi then writes the title when
  // the form is shown.
  if (DkFormHeader1)
    DkFormHeader1->SetTitle(ModBasligi());
}

void TF_EFaturaF::Gosterildi() {
  const int Mod = FormDurumKodu();
  // A code other than 2 or 3 counts as sending, in line with the default branches of ModBasligi
  // and ModSarti.
  const bool Gonderim = Mod != CEFDurum && Mod != CEFGonderilmis;
  DkFormHeader1->SetTitle(ModBasligi());
  SetCaption(ModBasligi());
  // Visibility is set on the actions, and the buttons linked to them follow. btnSecenekler has no
  // action and is therefore switched by itself.
  for (TAction *A : {SecilenleriGonder, TumunuSec, SecimleriKaldir, MnlFtOny})
    A->SetVisible(Gonderim);
  btnSecenekler->SetVisible(Gonderim);
  DurumSorgula->SetVisible(Mod == CEFDurum);
  Yazdir->SetVisible(!Gonderim);
  PanelEkFiltre->SetVisible(!Gonderim);
  // F7 sends in mode 1; elsewhere it customises the filters.
  const TShortCut F7 = TextToShortCut(QStringLiteral("F7"));
  // Both shortcuts are written at each showing, so a form shown again in another mode does not
  // keep F7 on two actions.
  SecilenleriGonder->SetShortCut(Gonderim ? F7 : TShortCut(0));
  FiltrelemeOzellestir->SetShortCut(Gonderim ? TShortCut(0) : F7);
  Genel::EBelgeFiltreDoldur(true, true, ComboEFATURATURU, true, false);
  ComboEFATURATURU->SetItemIndex(0);
  // The buttons of the mode side by side.
  int X = 8;
  // Hidden buttons take no room. In mode 2 the state query stands at 8, printing at 124 and the
  // card button at 240, since each is 112 wide and followed by a gap of 4.
  for (TButton *B : {btnGonder, btnTumunuSec, btnSecimleriKaldir, btnDurumSorgula, btnYazdir, btnMnlFtOny,
                     btnKartiniAc, btnSecenekler})
    if (B->Visible()) {
      B->SetLeft(X);
      X += B->Width() + 4;
    }
  // The list takes the keys from its first filter once it is on the screen (its Esc closes
  // the list, not the main window behind it).
  if (DateTARIH1->Visible())
    SetActiveControl(DateTARIH1);
}

void TF_EFaturaF::DurumlariDoldur() {
  // Emptied first, because the defaults can be loaded again and the entries would otherwise appear
  // twice.
  ComboDURUMU->Items().Clear();
  ComboDURUMU->Values().Clear();
  ComboDURUMU->Items().Add(QStringLiteral("Tümü"));
  ComboDURUMU->Values().Add(QString());
  // The pointer frees the query at the end of the method, although an owner is passed as well.
  // Grouping by text and code gives one entry per pair, so a description used with two codes
  // appears twice, each time with its own value. The alias F is needed by ModSarti.
  const std::unique_ptr<TDkAdQuery> Q(gDkZenvaraGenel->QueryCreate(
      D_Genel->Ana_DB,
      QStringLiteral("SELECT EFATURA_ACIKLAMA, EFATURA_GIB_DURUM FROM RZFATURA F  WHERE EFATURA_KULLAN=1 AND "
                     "EFATURA_GIB_DURUM > 0 ") +
          ModSarti() + QStringLiteral(" GROUP BY EFATURA_ACIKLAMA, EFATURA_GIB_DURUM") + QStringLiteral(" ORDER BY 1,2"),
      false, gDkZenvaraGenel));
  for (; !Q->Eof(); Q->Next()) {
    ComboDURUMU->Items().Add(Q->Fields()[0]->AsString());
    ComboDURUMU->Values().Add(Q->Fields()[1]->AsString());
  }
}

void TF_EFaturaF::TemizleExecute() {
  TDkGenelCmp::FFormTemizle(this, QString());
  // The general clearing is followed by the choice of the first entry. A box without entries, such
  // as the state box in the sending mode, gets -1, because index 0 does not exist there.
  for (auto *C : {ComboDURUMU, ComboGONDTIPI, ComboEFATURATURU})
    C->SetItemIndex(C->Items().Count() > 0 ? 0 : -1);
  ComboYAZDIRILDI->SetItemIndex(0);
}

void TF_EFaturaF::FiltreleExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  Fatura_Q->Close();
  Fatura_Q->SQL()->Clear();
  Fatura_Q->SQL()->Add(QStringLiteral("SELECT F.*, C.EMAIL,C.CARIKODU FROM RZFATURA F"));
  Fatura_Q->SQL()->Add(QStringLiteral("JOIN CARI C ON (C.BLKODU=F.BLCRKODU)"));
  Fatura_Q->SQL()->Add(QStringLiteral("WHERE 1=1"));
  Fatura_Q->SQL()->Add(QStringLiteral("AND C.EFATURA_KULLAN IN(1,2) AND F.EFATURA_KULLAN=1"));
  Fatura_Q->SQL()->Add(ModSarti());
  // A positive KayitKodu narrows the list to that one invoice, on top of the mode and the filters;
  // 0 leaves the list open.
  if (KayitKodu > 0)
    Fatura_Q->SQL()->Add(QStringLiteral("AND F.BLKODU=%1").arg(KayitKodu));
  TDkGenelCmp::FFormSQLKodAktar(Fatura_Q, this, QString());
  // Once a table has an alias, its full name can no longer qualify a column, so a condition on
  // RZFATURA.FATURANO becomes F.FATURANO. The dot is part of the searched text, which leaves the
  // table names in FROM and JOIN alone, as well as C.CARIKODU.
  Fatura_Q->SQL()->SetText(Fatura_Q->SQL()->Text().replace(QStringLiteral("RZFATURA."), QStringLiteral("F."))
                               .replace(QStringLiteral("CARI."), QStringLiteral("C.")));
  // Added after the filter conditions, since ORDER BY has to follow the complete WHERE clause. The
  // key as second field gives invoices of the same day a fixed order.
  Fatura_Q->SQL()->Add(QStringLiteral("ORDER BY F.FATURATARIHI, F.BLKODU"));
  Fatura_Q->Open();
  // Counting depends on a setting of the main form. When it is off, the panel is emptied so that
  // the number of the previous list does not stand beside the new one; the small button still
  // counts on request.
  if (AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());
  if (isVisible())
    DBGrid1->setFocus();
  Q_UNUSED(G);
}

void TF_EFaturaF::KayitSayisiGoster() {
  if (gDkZenvaraGenel && Fatura_Q->Active())
    StatusBar1->Panels(1)->SetText(QString::number(Fatura_Q->RecordCount()));
}

void TF_EFaturaF::Hata(const QString &AMesaj, QWidget *AControl) {
  // A set OperationMessage replaces the message box, so the form can be driven without a dialog.
  // Its first argument tells an error (true) from a notice (false, sent by Bilgi).
  if (OperationMessage) {
    OperationMessage(true, AMesaj);
    return;
  }
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(AMesaj, static_cast<std::uint16_t>(GenelMesajTipi), isVisible() ? AControl : nullptr);
}

void TF_EFaturaF::Bilgi(const QString &AMesaj, QWidget *AControl) {
  if (OperationMessage) {
    OperationMessage(false, AMesaj);
    return;
  }
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(AMesaj, static_cast<std::uint16_t>(GenelMesajTipi), isVisible() ? AControl : nullptr);
}

// 6 is the Yes result of a Windows message box; another answer counts as a refusal. The callers
// ask just when the form is visible, so a hidden run is not stopped by a question.
bool TF_EFaturaF::Soru(const QString &AMesaj) { return gDkZenvaraGenel->MesajYESNO(AMesaj, 0, 0) == 6; }

// True means that there is nothing to work on and that the user has already been told, so a caller
// simply returns.
bool TF_EFaturaF::ListeBos(QWidget *AControl) {
  if (Fatura_Q->Active() && !Fatura_Q->IsEmpty())
    return false;
  Hata(QStringLiteral("Listelenmiş kayıt bulunamadı."), AControl);
  return true;
}

bool TF_EFaturaF::LpIleYazdir(const QString &AFile) {
  const QString Lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
  if (Lp.isEmpty())
    return false;
  QProcess P;
  {
    const TEndSignalsOpen Signals;
    // The double hyphen ends the options of lp, so a file name that begins with a hyphen is still
    // taken as a file. The arguments go as a list, without a shell, and blanks in the path need no
    // quoting.
    P.start(Lp, {QStringLiteral("--"), AFile});
  }
  // Waits up to 60 seconds and blocks the caller meanwhile. Success means that lp ended normally
  // with code 0, that is, it accepted the job, not that the paper is out. After a timeout the
  // result is false, and the destructor of QProcess ends the program if it still runs.
  return P.waitForFinished(60000) && P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
}

void TF_EFaturaF::PDFGoruntule(const QString &AFile) { ShellExecuteEx(AFile, QString(), 1, QStringLiteral("open")); }

void TF_EFaturaF::SecilenleriGonderExecute() {
  // 1. Selected rows.
  std::vector<int> Satirlar = DBGrid1->SelectedRows();
  if (!Fatura_Q->Active() || Satirlar.empty()) {
    Hata(QStringLiteral("En az bir kayıt seçmelisiniz."), btnGonder);
    return;
  }
  // 2.
  if (isVisible() &&
      !Soru(QStringLiteral("Dikkat : yukarıda seçilen %1 adet fatura için e-Fatura gönderimine başlanılacaktır.")
                .arg(Satirlar.size())))
    return;
  QList<TEFSatir> Liste;
  for (int R : Satirlar) {
    // Grid rows count from 0 and record numbers from 1, so the first row is record 1.
    Fatura_Q->SetRecNo(R + 1);
    Liste << EFSatirOku(Fatura_Q);
  }
  // 3. One invoice after the other.
  gDkZenvaraGenel->FFormFiltreBasla(this, ActionList1, QString());
  TSendStatus Son;
  TEFSatir SonSatir;
  QStringList Hatalar;
  try {
    for (const TEFSatir &S : Liste) {
      Son = FEStatetSender_Otel ? FEStatetSender_Otel->SendInovice(S.Kod) : TSendStatus();
      SonSatir = S;
      // A refused invoice is noted with its number and the loop goes on, so one failure does not
      // hold up the rest of the selection.
      if (!Son.Sonuc) {
        Hatalar << S.FaturaNo + QStringLiteral(" : ") + Son.Mesaj;
        continue;
      }
      // Printing and showing concern e-Arşiv invoices (kind 2) that go out on paper (sending type
      // 1), and just when the sender has named a PDF. The two check boxes work independently of
      // each other.
      if (S.Turu == 2 && S.GondTipi == 1 && !Son.PDFFileName.isEmpty()) {
        if (CheckOtomatikYazdir->Checked() && PDFYazdir)
          PDFYazdir(Son.PDFFileName);
        if (CheckGoruntule->Checked())
          PDFGoruntule(Son.PDFFileName);
      }
    }
  } catch (...) {
    // An exception ends the whole batch. The list is still read again before it goes on, because
    // invoices sent earlier in the loop may have changed their state.
    gDkZenvaraGenel->FFormFiltreBitir(this, ActionList1);
    FiltreleExecute();
    throw;
  }
  // 4. The last result, and every failure in the message window.
  gDkZenvaraGenel->FFormFiltreBitir(this, ActionList1);
  SonRapor = Hatalar.join(QStringLiteral("\r\n"));
  // Son holds the result of the last invoice. If the second of three fails and the third succeeds,
  // the completion notice comes first and the report below then names the second.
  if (Son.Sonuc) {
    if (isVisible())
      Bilgi(QStringLiteral("İşlem tamamlandı."), btnGonder);
    else
      Bilgi((SonSatir.Turu == 2 ? QStringLiteral("e-Arşiv") : QStringLiteral("e-Fatura")) + QStringLiteral(" ") +
                QStringLiteral("gönderimi tamamlandı."),
            btnGonder);
    if (!Son.Mesaj.isEmpty())
      Bilgi(Son.Mesaj, btnGonder);
  } else {
    Hata(Son.Mesaj, btnGonder);
  }
  // With a single invoice the error has already been shown by Hata, so the report window is kept
  // for larger selections.
  if (Liste.size() > 1 && !Hatalar.isEmpty() && RaporGoster)
    RaporGoster(QStringLiteral("Gönderilemeyen faturalar aşağıdadır;\r\n\r\n") + SonRapor);
  // 5.
  FiltreleExecute();
}

void TF_EFaturaF::DurumSorgulaExecute() {
  if (ListeBos(btnDurumSorgula))
    return;
  if (isVisible() && !Soru(QStringLiteral("Durum kontrol işlemine başlanılsın mı?")))
    return;
  gDkZenvaraGenel->FFormFiltreBasla(this, ActionList1, QString());
  QList<TEFSatir> Liste;
  // The walk starts at the current record and runs to the end: with 10 rows and the cursor on row
  // 4, the 7 rows from 4 to 10 are queried.
  for (int N = Fatura_Q->RecNo(); N <= Fatura_Q->RecordCount(); ++N) {
    Fatura_Q->SetRecNo(N);
    Liste << EFSatirOku(Fatura_Q);
  }
  try {
    for (const TEFSatir &S : Liste) {
      const TFaturaDurum D = FEStatetSender_Otel->FaturaDurumSorgulama(S.Turu, S.Guid);
      if (D.Sonuc) {
        // Each answer is stored in a transaction step of its own, so states already committed stay
        // when a later query fails.
        DkEGenelU::TDurumIslemi Islem(gDkZenvaraGenel, D_Genel->Ana_DB);
        // The description is cut to 100 characters before it is stored. The values travel as
        // parameters, so a quotation mark in the answer cannot break the statement.
        D_Genel->Ana_DB->ExecSQL(
            QStringLiteral("UPDATE RZFATURA SET EFATURA_GIB_DURUM=:D, EFATURA_ACIKLAMA=:A WHERE BLKODU=:K"),
            {D.InvState, D.InvDesc.left(100), S.Kod});
        Islem.Commit();
      } else if (!D.Mesaj.isEmpty()) {
        Bilgi(S.FaturaNo + QStringLiteral(" : ") + D.Mesaj, btnDurumSorgula);
      }
    }
  } catch (...) {
    gDkZenvaraGenel->FFormFiltreBitir(this, ActionList1);
    FiltreleExecute();
    throw;
  }
  gDkZenvaraGenel->FFormFiltreBitir(this, ActionList1);
  Bilgi(QStringLiteral("İşlem tamamlandı."), btnDurumSorgula);
  // Read again because a new state can move an invoice out of the open ones: one that now has a
  // code from SonDurumKodlari leaves this list and appears in mode 3.
  FiltreleExecute();
}

void TF_EFaturaF::YazdirExecute() {
  if (ListeBos(btnYazdir))
    return;
  if (isVisible() && !Soru(QStringLiteral("Dikkat : Listelenmiş tüm faturalar PDF dosyalarından yazdırılacaktır!\r\n") +
                           QStringLiteral("Devam etmek istiyor musunuz?")))
    return;
  // The connection is tested once before the loop, so a missing one gives a single message instead
  // of one for each invoice.
  if (!FEStatetSender_Otel || !FEStatetSender_Otel->ConnectEFT()) {
    Hata(QStringLiteral("Entegratör Bağlantısı Kurulamadı."), btnYazdir);
    return;
  }
  // Collected from the first record to the last, whatever row is current, and before the printing
  // starts.
  QList<TEFSatir> Liste;
  for (Fatura_Q->First(); !Fatura_Q->Eof(); Fatura_Q->Next())
    Liste << EFSatirOku(Fatura_Q);
  QString Rapor;
  QString Klasor;
  Genel::EFaturaPDFDizini(Klasor);
  try {
    for (const TEFSatir &S : Liste) {
      // Checked before the path is built, because the number becomes part of a file name. A
      // refused one gets a line in the report, and the loop continues.
      if (!EFDosyaAdiOlur(S.Guid)) {
        Rapor += S.FaturaNo + QStringLiteral(" nolu faturanın belge numarası dosya adı olarak kullanılamıyor!\r\n");
        continue;
      }
      // Folder and name are joined without a separator, so Klasor must already end with one.
      const QString Dosya = Klasor + S.Guid + QStringLiteral(".PDF");
      // A PDF already in the folder is used again; the download runs just for a missing file, with
      // the last argument true for e-Arşiv.
      if (!QFile::exists(Dosya))
        FEStatetSender_Otel->GetPDF(S.Guid, Dosya, S.Turu == 2);
      // The file is tested a second time because the download may not have produced it.
      // FATURA_KESILDI is set after a successful print alone, so a failed one stays under "Hayır"
      // in the printed filter.
      if (QFile::exists(Dosya) && PDFYazdir && PDFYazdir(Dosya)) {
        DkEGenelU::TDurumIslemi Islem(gDkZenvaraGenel, D_Genel->Ana_DB);
        D_Genel->Ana_DB->ExecSQL(QStringLiteral("UPDATE RZFATURA SET FATURA_KESILDI=1 WHERE BLKODU=:K"), {S.Kod});
        Islem.Commit();
        Rapor += S.FaturaNo + QStringLiteral(" nolu fatura yazdırıldı.\r\n");
      } else {
        Rapor += S.FaturaNo + QStringLiteral(" nolu faturaya ait PDF bulunamadı!\r\n");
      }
    }
  } catch (...) {
    // The report gathered so far is kept and shown even when an exception ends the loop, so the
    // user learns which invoices were already printed.
    SonRapor = Rapor;
    if (RaporGoster)
      RaporGoster(QStringLiteral("Yazdırma durumları aşağıdadır;\r\n\r\n") + Rapor);
    throw;
  }
  SonRapor = Rapor;
  if (RaporGoster)
    RaporGoster(QStringLiteral("Yazdırma durumları aşağıdadır;\r\n\r\n") + Rapor);
}

void TF_EFaturaF::MnlFtOnyExecute() {
  if (ListeBos(btnMnlFtOny))
    return;
  if (!FEStatetSender_Otel || !FEStatetSender_Otel->ConnectEFT()) {
    Hata(QStringLiteral("Entegratör Bağlantısı Kurulamadı."), btnMnlFtOny);
    return;
  }
  gDkZenvaraGenel->FFormFiltreBasla(this, ActionList1, QStringLiteral("Fatura Numarası Sorgulanıyor."));
  // The key is remembered here because the panel stays open while the user can still move in the
  // grid; OnayTamam confirms this invoice, not the row that is current by then.
  FOnayKodu = Fatura_Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  EditGUID->SetText(Fatura_Q->FieldByName(QStringLiteral("EFATURA_GUID"))->AsString());
  gDkZenvaraGenel->FFormFiltreBitir(this, ActionList1);
  LabelOnay->SetCaption(MnlFtOny->Hint());
  PanelOnay->SetVisible(true);
  EditGUID->setFocus();
}

void TF_EFaturaF::OnayTamam() {
  const QString Guid = EditGUID->Text().trimmed();
  if (Guid.isEmpty()) {
    Hata(QStringLiteral("Eksik/Geçersiz bilgi girişi : ") + QStringLiteral("GUID"), EditGUID);
    return;
  }
  TSendStatus S;
  FEStatetSender_Otel->ManeulFaturaOnayla(FOnayKodu, Guid, true, S);
  // The panel stays open with the entered GUID after a reported failure, so that it can be
  // corrected and tried again.
  if (!S.Sonuc && !S.Mesaj.isEmpty()) {
    Hata(S.Mesaj, EditGUID);
    return;
  }
  if (S.Sonuc && !S.Mesaj.isEmpty())
    Bilgi(S.Mesaj, EditGUID);
  Bilgi(QStringLiteral("Fatura Başarıyla Onaylandı"), btnMnlFtOny);
  PanelOnay->SetVisible(false);
  FiltreleExecute();
}

void TF_EFaturaF::KartiniAcExecute() {
  if (ListeBos(btnKartiniAc))
    return;
  const qint64 Rez = Fatura_Q->FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
  // FormAc receives the global pointer of the card and may leave it null, which is why it is
  // tested before use. The reservation key is read from the current row beforehand.
  Genel::FormAc(K_RezKF);
  if (K_RezKF)
    K_RezKF->RezAc(double(Rez), QString(), Fatura_Q);
}

void TF_EFaturaF::CariBul() {
  // The search dialog hands its choice back through this shared value. Zeroed first, it still
  // reads 0 when the dialog is closed without a choice, and the method ends at the test below.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_CariAraF, true);
  const qint64 Kod = static_cast<qint64>(SecilenBlKodu);
  // Cleared again once it has been read, so a later user of the value does not find the old
  // choice.
  SecilenBlKodu = 0;
  if (Kod <= 0 || !D_Genel)
    return;
  // The dialog gives the key, while the filter works on the account code, so the code is looked up
  // first. Kod is an integer, so it can go straight into the statement text.
  const QString CariKodu =
      gDkZenvaraGenel->SQLCalistir1(D_Genel->Ana_DB, QStringLiteral("SELECT CARIKODU FROM CARI WHERE BLKODU=%1").arg(Kod),
                                    QString())
          .toString();
  EditCARIKODU->SetText(CariKodu);
  FiltreleExecute();
}
