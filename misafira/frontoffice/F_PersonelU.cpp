/*
 * Builds the staff list form in code and fills its read-only grid from PERSONEL with a SELECT put
 * together from the filter controls. F2, Enter in a filter control and the staff search all lead
 * to FiltreleExecute, which rebuilds the statement, reopens Personel_Q and updates the count.
 * AlanlariHazirla gives the query its field objects once, before rows are read, because the grid
 * also shows two calculated columns. The staff key passes between this form and the card, the
 * rights editor and the search dialog through AcilacakKayitKodu and SecilenBlKodu.
 */
#include "misafira/frontoffice/F_PersonelU.h"

#include "dklib/controls/DkEditU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/navigation/DkProjeKisayolFormU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/frontoffice/K_PersonelU.h"
#include "misafira/frontoffice/K_PersonelYetkiU.h"
#include "misafira/frontoffice/KartKontrolleriU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <memory>

using namespace KartKontrolleri;

TF_PersonelF *F_PersonelF = nullptr;

TF_PersonelF::TF_PersonelF(TComponent *AOwner) : TDkFormBaseF(AOwner) {
  SetName(QStringLiteral("F_PersonelF"));
  SetCaption(QStringLiteral("Personel Listesi"));
  QFont F(QStringLiteral("Tahoma"));
  F.setPixelSize(11);
  setFont(F);
  SetClientWidth(820);
  SetClientHeight(520);
  Olustur();
  BeginLoading();
  EndLoading();
  // The defaults load on this message and not in the constructor's own steps; they fill controls
  // that Olustur has made by then.
  SetMessageHandler(WM_DEFAULTAYARYUKLE, [this](TMessage &) { VarsayilanlariYukle(); });
  // 6. The settings and own fields kept for the next opening.
  OnClose = [this](TObject *, TCloseAction &Action) {
    if (gDkZenvaraGenel)
      gDkZenvaraGenel->FFormAyarKaydet(this, QString());
    KartKapandi(this, F_PersonelF, Action);
  };
}

// The global is cleared only when it points to this very form, so destroying another instance
// leaves the pointer to the open list alone.
TF_PersonelF::~TF_PersonelF() {
  if (F_PersonelF == this)
    F_PersonelF = nullptr;
}

// Builds from the inside out: the query and the actions come first because the buttons below take
// the action pointers as they are at that moment. A button made before its action would be given
// nullptr.
void TF_PersonelF::Olustur() {
  Personel_Q = new TDkAdQuery(this);
  Personel_Q->SetName(QStringLiteral("Personel_Q"));
  // Without the data module the query stays unconnected; VarsayilanlariYukle then returns early as
  // well, so the form can be built without a database.
  if (D_Genel) {
    Personel_Q->SetConnection(D_Genel->Ana_DB);
    Personel_Q->SetTransaction(D_Genel->Ana_DB->Transaction());
  }
  Personel_Q->OnCalcFields = [this](TDataSet *D) { HesapliAlanlar(D); };
  Personel_S = new TDataSource(this);
  Personel_S->SetName(QStringLiteral("Personel_S"));
  Personel_S->SetDataSet(Personel_Q);

  ActionList1 = new TActionList(this);
  ActionList1->SetName(QStringLiteral("ActionList1"));
  Filtrele = Aksiyon(ActionList1, "Filtrele", QStringLiteral("Filtrele"), QStringLiteral("F2"),
                     [this] { FiltreleExecute(); });
  Temizle = Aksiyon(ActionList1, "Temizle", QStringLiteral("Temizle"), QStringLiteral("F3"),
                    [this] { TemizleExecute(); });
  KartiniAc = Aksiyon(ActionList1, "KartiniAc", QStringLiteral("Kartını Aç"), QStringLiteral("F8"),
                      [this] { KartiniAcExecute(); });
  Yetkilendirme = Aksiyon(ActionList1, "Yetkilendirme", QStringLiteral("Yetkilendirme"), QString(),
                          [this] { YetkilendirmeExecute(); });
  Kapat = Aksiyon(ActionList1, "Kapat", QStringLiteral("Kapat"), QStringLiteral("Esc"), [this] { Close(); });
  PersonelBul = Aksiyon(ActionList1, "PersonelBul", QStringLiteral("Personel Bul (F5)"), QStringLiteral("F5"),
                        [this] { PersonelBulExecute(); });
  // The list's shortcuts in the shortcut service's editor; the focused filter control's customisation.
  Kisayollar = Aksiyon(ActionList1, "Kisayollar", QStringLiteral("Kısayollar"), QString(), [this] {
    if (DkPKF)
      DkPKF->ExecuteKisayolFom(ActionList1);
  });
  FiltrelemeOzellestir = Aksiyon(ActionList1, "FiltrelemeOzellestir", QStringLiteral("Filtreleme Özelleştir"),
                                 QStringLiteral("F7"), [this] { Genel::FiltreOzellestir(ActiveControl()); });

  DkFormHeader1 = Baslik(this, QStringLiteral("Personel Listesi"));
  auto *PanelButon = Panel(this, this, "PanelButon", alTop, 36);
  int X = 8;
  // Each entry pairs the member to fill with its action and its name. X runs 8, 124: a button of
  // 110 and a gap of 6.
  for (auto [B, A, N] : {std::tuple{&btnKartiniAc, KartiniAc, "btnKartiniAc"},
                         std::tuple{&btnYetkilendirme, Yetkilendirme, "btnYetkilendirme"}}) {
    *B = Buton(this, PanelButon, N, QString(), X, 5, 110);
    (*B)->SetAction(A);
    X += 116;
  }
  btnKapat = Buton(this, PanelButon, "btnKapat", QString(), 712, 5, 100);
  btnKapat->SetAction(Kapat);

  // The pages "Filtreleme", "Özel" and "Sıralama".
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alTop);
  PageControl1->SetHeight(182);
  TabFiltre = new TTabSheet(this);
  TabFiltre->SetName(QStringLiteral("TabFiltre"));
  TabFiltre->SetCaption(QStringLiteral("Filtreleme"));
  TabFiltre->SetPageControl(PageControl1);
  TabOzel = new TTabSheet(this);
  TabOzel->SetName(QStringLiteral("TabOzel"));
  TabOzel->SetCaption(QStringLiteral("Özel"));
  TabOzel->SetPageControl(PageControl1);
  auto *PanelOzel = Panel(this, TabOzel, "PanelOzel", alRight, 0);
  PanelOzel->SetWidth(90);
  btnOzelEkle = Buton(this, PanelOzel, "btnOzelEkle", QStringLiteral("Ekle"), 6, 6, 78);
  btnOzelSil = Buton(this, PanelOzel, "btnOzelSil", QStringLiteral("Sil"), 6, 36, 78);
  // The custom criteria: fields of the list's query as filter boxes of the page, Enter in one filters.
  btnOzelEkle->OnClick = [this](TObject *) {
    // The sort page exists only if the general services made it, so its frame is looked up by name
    // at each click and nullptr is passed when it is not found.
    auto *Siralama = dynamic_cast<TFR_FiltreSiralama *>(FindComponent(QStringLiteral("FR_FilterSort1")));
    Genel::FiltreOzelKriterEkle(
        Personel_Q, SCRL_OZEL, Siralama ? Siralama->ComboSIRA(0) : nullptr,
        [this](TObject *S, QChar &Key) { FiltreTusu(S, Key); },
        {}, {}, {});
  };
  btnOzelSil->OnClick = [this](TObject *) { Genel::FiltreOzelKriterSil(SCRL_OZEL); };
  SCRL_OZEL = new TScrollBox(this);
  SCRL_OZEL->SetName(QStringLiteral("SCRL_OZEL"));
  SCRL_OZEL->SetParent(TabOzel);
  SCRL_OZEL->SetAlign(alClient);
  if (gDkZenvaraGenel)
    TabSIRA = gDkZenvaraGenel->CreateFilterSortPage(PageControl1, -1,
                                                    [this](TObject *S, QChar &Key) { FiltreTusu(S, Key); });
  PageControl1->SetActivePage(TabFiltre);

  // The filter boxes: each a part of the name, code or number ("Filtreleme").
  PanelFiltre = Panel(this, TabFiltre, "PanelFiltre", alClient, 0);
  // Running number of the filter boxes, shared by Kutu and the department block. It fills columns
  // of four from top to bottom, so the order of the calls below is the layout.
  int Sira = 0;
  // Places one labelled text box. The sixth box, "Özel Kodu", has Sira 5, so column 1 and row 1:
  // the label stands at 208, 36 and the box at 290, 36. The twelve boxes fill three columns; a
  // thirteenth would start at 608 and run into the choice groups, which begin at 604.
  auto Kutu = [&](const char *AName, const QString &ACaption, const char *AAlan) {
    const int Sutun = Sira / 4, Satir = Sira % 4;
    ++Sira;
    Etiket(this, PanelFiltre, ACaption, 8 + Sutun * 200, 8 + Satir * 28, 80);
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelFiltre);
    E->SetBounds(90 + Sutun * 200, 8 + Satir * 28, 110, 22);
    // The box carries its own column and way of comparing. FiltreleExecute hands over only the
    // form, so a box without these settings would have nothing to say which column it filters.
    E->SetF_FieldName(QString::fromLatin1(AAlan));
    E->SetF_FilterType(DkFiltre::ftLike1);
    return E;
  };
  EditADI = Kutu("EditADI", QStringLiteral("Adı"), "ADI");
  EditSOYADI = Kutu("EditSOYADI", QStringLiteral("Soyadı"), "SOYADI");
  {
    // The department: one of the defined names (filled with the defaults).
    const int Sutun = Sira / 4, Satir = Sira % 4;
    // The department takes a place in the same sequence; without this step "Sicil No" would be
    // laid on top of it.
    ++Sira;
    Etiket(this, PanelFiltre, QStringLiteral("Departman"), 8 + Sutun * 200, 8 + Satir * 28, 80);
    ComboDEPARTMAN = new TDkFiltreComboBox(this);
    ComboDEPARTMAN->SetName(QStringLiteral("ComboDEPARTMAN"));
    ComboDEPARTMAN->SetParent(PanelFiltre);
    ComboDEPARTMAN->SetBounds(90 + Sutun * 200, 8 + Satir * 28, 110, 22);
    // Only a listed name can be chosen and no text can be typed, which suits a comparison with the
    // whole name.
    ComboDEPARTMAN->SetStyle(csDropDownList);
    ComboDEPARTMAN->SetF_FieldName(QStringLiteral("DEPARTMAN"));
    ComboDEPARTMAN->SetF_FilterType(DkFiltre::ftEsit);
  }
  EditSICIL_NO = Kutu("EditSICIL_NO", QStringLiteral("Sicil No"), "SICIL_NO");
  EditUSERNAME = Kutu("EditUSERNAME", QStringLiteral("Kullanıcı Adı"), "USERNAME");
  EditOZELKODU = Kutu("EditOZELKODU", QStringLiteral("Özel Kodu"), "OZELKODU");
  EditBABA_ADI = Kutu("EditBABA_ADI", QStringLiteral("Baba Adı"), "BABA_ADI");
  EditTELEFONU = Kutu("EditTELEFONU", QStringLiteral("Telefon"), "TELEFONU");
  EditCEP_TEL = Kutu("EditCEP_TEL", QStringLiteral("Cep Tel."), "CEP_TEL");
  EditADRES1 = Kutu("EditADRES1", QStringLiteral("Adres-1"), "ADRES1");
  EditADRES2 = Kutu("EditADRES2", QStringLiteral("Adres-2"), "ADRES2");
  EditDAHILINO = Kutu("EditDAHILINO", QStringLiteral("Dahili"), "DAHILINO");
  // 5. The key range with the search dialog's button.
  Etiket(this, PanelFiltre, QStringLiteral("Per Bilg.Kodu"), 8, 120, 80);
  // Makes one end of the key range. Both boxes filter BLPERKODU and differ only in the comparison,
  // lower bound or upper bound. Their top of 120 is the line just below the four rows of boxes, 8
  // + 4 * 28.
  auto Anahtar = [this](const char *AName, DkFiltre::TFilterType ATip, int ALeft) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(PanelFiltre);
    E->SetBounds(ALeft, 120, 80, 22);
    E->SetF_FieldName(QStringLiteral("BLPERKODU"));
    E->SetF_FieldType(DkEdit::ftInteger);
    E->SetF_FilterType(ATip);
    return E;
  };
  EditBLPERKODU1 = Anahtar("EditBLPERKODU1", DkFiltre::ftBuyukEsit, 90);
  Etiket(this, PanelFiltre, QStringLiteral("ile"), 174, 120, 20);
  EditBLPERKODU2 = Anahtar("EditBLPERKODU2", DkFiltre::ftKucukEsit, 198);
  btnPersonelBul = Buton(this, PanelFiltre, "btnPersonelBul", QString(), 284, 118, 130);
  btnPersonelBul->SetAction(PersonelBul);
  // Makes a choice group whose captions and SQL conditions run in parallel: the first caption of
  // RadioDURUMU, "Aktif", goes with DURUMU=1. The two lists must keep the same order and length.
  auto Secim = [this](const char *AName, const QString &ACaption, const QStringList &AItems,
                      const QStringList &ASartlar, int ALeft, int AWidth) {
    auto *R = new TDkFiltreRadioGroup(this);
    R->SetName(QString::fromLatin1(AName));
    R->SetParent(PanelFiltre);
    R->SetCaption(ACaption);
    R->SetItemsList(AItems);
    TStringList Sartlar;
    for (const QString &S : ASartlar)
      Sartlar.Add(S);
    R->SetF_SQLValues(Sartlar);
    // Index 2 is "Tümü" in both groups, with an empty condition that leaves the rows unrestricted.
    // TemizleExecute sets the same index, so a new order of the choices has to be followed there
    // too.
    R->SetF_DefaultIndex(2);
    R->SetBounds(ALeft, 4, AWidth, 84);
    return R;
  };
  RadioDURUMU = Secim("RadioDURUMU", QStringLiteral("Durumu"),
                      {QStringLiteral("Aktif"), QStringLiteral("Pasif"), QStringLiteral("Tümü")},
                      {QStringLiteral("DURUMU=1"), QStringLiteral("DURUMU=0"), QString()}, 604, 100);
  RadioARAC = Secim("RadioARAC", QStringLiteral("Araç"),
                    {QStringLiteral("Kullanabilir"), QStringLiteral("Kullanamaz"), QStringLiteral("Tümü")},
                    {QStringLiteral("ARAC_KULLANMA=1"), QStringLiteral("ARAC_KULLANMA=0"), QString()}, 710, 112);
  btnTemizle = Buton(this, PanelFiltre, "btnTemizle", QString(), 604, 116, 100);
  btnTemizle->SetAction(Temizle);
  btnFiltrele = Buton(this, PanelFiltre, "btnFiltrele", QString(), 710, 116, 100);
  btnFiltrele->SetAction(Filtrele);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->AddPanel(QStringLiteral("Kayıt Sayısı"), 100);
  StatusBar1->AddPanel(QString(), 100);
  auto *PanelSayi = Panel(this, this, "PanelSayi", alBottom, 28);
  btnKayitSayisi = Buton(this, PanelSayi, "btnKayitSayisi", QStringLiteral("?"), 0, 0, 28, 28);
  btnKayitSayisi->SetAlign(alRight);
  btnKayitSayisi->SetHint(QStringLiteral("Kayıt Sayısı"));
  btnKayitSayisi->SetShowHint(true);
  btnKayitSayisi->OnClick = [this](TObject *) { KayitSayisiGoster(); };

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  // Editing is taken out and whole rows are selected, as the buttons work on the current row. The
  // selection stays visible while the focus is in a filter box.
  DBGrid1->SetOptions((DBGrid1->Options() & ~dgEditing) | dgRowSelect | dgAlwaysShowSelection);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetDataSource(Personel_S);
  // The columns are tied to the query by field name, so they can be set up before AlanlariHazirla
  // makes the fields. The two names ending in _B are not table columns; HesapliAlanlar fills them.
  const struct {
    const char *Alan, *Baslik;
    int Genislik;
  } Kolonlar[] = {{"ADI", "Adı", 100},
                  {"SOYADI", "Soyadı", 100},
                  {"DEPARTMAN", "Çal.Bölüm", 100},
                  {"SICIL_NO", "Sicil No", 80},
                  {"OZELKODU", "Özel Kodu", 80},
                  {"CEP_TEL", "Cep Telefonu", 90},
                  {"DAHILINO", "Dahili No", 60},
                  {"BABA_ADI", "Baba Adı", 90},
                  {"DOG_YERI", "Doğum Yeri", 90},
                  {"DOG_TARIHI", "Doğum Tarihi", 80},
                  {"TELEFONU", "Telefonu", 90},
                  {"E_MAIL", "Email", 120},
                  {"ADRES1", "Adres 1", 150},
                  {"ADRES2", "Adres 2", 150},
                  {"ACIKLAMA1", "Açıklama 1", 120},
                  {"ACIKLAMA2", "Açıklama 2", 120},
                  {"ACIKLAMA3", "Açıklama 3", 120},
                  {"DURUMU_B", "Durumu", 50},
                  {"ARAC_KULLANMA_B", "Araç Kullanabilir", 90},
                  {"BLPERKODU", "Bil. Kodu", 60}};
  for (const auto &K : Kolonlar) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(K.Alan));
    // The titles hold Turkish letters and are read as UTF-8, while the plain field names above
    // pass as Latin-1.
    C->Title().SetCaption(QString::fromUtf8(K.Baslik));
    C->SetWidth(K.Genislik);
  }
  DBGrid1->OnDblClick = [this](TObject *) { KartiniAc->Execute(); };
  // Enter in a filter box filters.
  EnterIleIlerle(this, [this](QWidget *AOdak) {
    if (AOdak == DBGrid1) {
      KartiniAc->Execute();
      return true;
    }
    // The standard boxes are recognised as direct children of PanelFiltre, the user's own ones at
    // any depth inside the scroll box.
    if (AOdak && (AOdak->parentWidget() == PanelFiltre || SCRL_OZEL->isAncestorOf(AOdak))) {
      Filtrele->Execute();
      return true;
    }
    return false;
  });
}

// The order matters: the fields must exist before the saved settings are applied to the query, and
// the clearing comes before those settings so that it cannot wipe what they bring back. Without
// services or a connection nothing is loaded, and FiltreleExecute makes the fields later.
void TF_PersonelF::VarsayilanlariYukle() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  AlanlariHazirla();
  G->ComboVeriAktar(D_Genel->Ana_DB, QStringLiteral("SELECT DEPARTMAN FROM PERSONEL_DEPARTMAN ORDER BY DEPARTMAN"),
                    {ComboDEPARTMAN}, true, nullptr);
  TemizleExecute();
  G->FFormAyarYukle(this, {QStringLiteral("PERSONEL")}, {QString()}, Personel_Q,
                    [this](TObject *S, QChar &Key) { FiltreTusu(S, Key); },
                    QString());
}

// Goes through the action, so Enter takes the same way as F2 and the button.
void TF_PersonelF::FiltreTusu(TObject *, QChar &Key) {
  if (Key == QChar(13))
    Filtrele->Execute();
}

// Gives Personel_Q a lasting field object for each table column plus the calculated ones. A
// dataset that has field objects of its own does not create others on opening, so adding just the
// calculated two would leave the table's columns without fields.
void TF_PersonelF::AlanlariHazirla() {
  if (FAlanlarHazir)
    return;
  Personel_Q->Close();
  // The condition is never true, so no row is fetched, but opening still describes the columns and
  // fills FieldDefs.
  Personel_Q->SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL WHERE 1=0"));
  Personel_Q->Open();
  // Field objects can only be added while the dataset is closed; the column descriptions remain
  // after closing.
  Personel_Q->Close();
  for (int I = 0; I < Personel_Q->FieldDefs().Count(); ++I)
    Personel_Q->FieldDefs().Items(I).CreateFieldObject().release()->SetDataSet(Personel_Q);
  // 7. The calculated columns.
  for (const char *Ad : {"DURUMU_B", "ARAC_KULLANMA_B"}) {
    auto *F = new TBooleanField(this);
    F->SetFieldName(QString::fromLatin1(Ad));
    F->FieldKind = fkCalculated;
    F->SetDataSet(Personel_Q);
  }
  // Set last: if the opening above raises, the flag stays false and the next call tries again.
  // Once it is set, a second run cannot add the same fields twice.
  FAlanlarHazir = true;
}

// Runs for each row the query calculates and turns the stored numbers into booleans for the grid.
// Only 1 gives true; 0 and any other number give false.
void TF_PersonelF::HesapliAlanlar(TDataSet *ADataSet) {
  ADataSet->FieldByName(QStringLiteral("DURUMU_B"))
      ->SetAsBoolean(ADataSet->FieldByName(QStringLiteral("DURUMU"))->AsInteger() == 1);
  ADataSet->FieldByName(QStringLiteral("ARAC_KULLANMA_B"))
      ->SetAsBoolean(ADataSet->FieldByName(QStringLiteral("ARAC_KULLANMA"))->AsInteger() == 1);
}

// Rebuilds the statement from nothing on each run, so no condition of an earlier filter survives.
// FFormFiltreBasla and FFormFiltreBitir frame the work and must be paired on every way out.
void TF_PersonelF::FiltreleExecute() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  AlanlariHazirla();
  // 2. The filter's conditions below the staff rows.
  G->FFormFiltreBasla(this, ActionList1, QString());
  Personel_Q->Close();
  Personel_Q->SQL()->Clear();
  Personel_Q->SQL()->Add(QStringLiteral("SELECT * FROM PERSONEL"));
  // A condition that is always true lets the filter's conditions be joined on without asking which
  // is the first, and keeps the statement valid when no box is filled.
  Personel_Q->SQL()->Add(QStringLiteral("WHERE 1=1"));
  // The conditions go in before the sort order is written, because ORDER BY has to follow the
  // whole WHERE part.
  TDkGenelCmp::FFormSQLKodAktar(Personel_Q, this, QString());
  // Without a chosen order the rows come by name.
  if (TDkGenelCmp::FFormSiralamaSQLAktar(this, Personel_Q, QString()).isEmpty())
    Personel_Q->SQL()->Add(QStringLiteral("ORDER BY ADI, SOYADI"));
  // A failed opening still has to end the filter state begun above; the error is then passed on
  // unchanged.
  try {
    Personel_Q->Open();
  } catch (...) {
    G->FFormFiltreBitir(this, ActionList1);
    throw;
  }
  // Counting on each filter run is a setting of the main form. When it is off the panel is
  // emptied, so that the count of the previous rows does not stand beside the new ones.
  if (AnaF && AnaF->PerfKayitSayisi())
    KayitSayisiGoster();
  else
    StatusBar1->Panels(1)->SetText(QString());
  G->FFormFiltreBitir(this, ActionList1);
  // With the focus in the grid, the next Enter opens the current row's card instead of filtering
  // again.
  DBGrid1->setFocus();
}

// Clears the controls but does not call FiltreleExecute, so the grid keeps its rows until the next
// filter run.
void TF_PersonelF::TemizleExecute() {
  TDkGenelCmp::FFormTemizle(this, QString());
  RadioDURUMU->SetItemIndex(2);
  RadioARAC->SetItemIndex(2);
}

// Also true while the query has never been opened. The callers test it before they read BLPERKODU,
// since without a current row there is no key to hand on.
bool TF_PersonelF::ListeBos() {
  if (Personel_Q->Active() && !Personel_Q->IsEmpty())
    return false;
  gDkZenvaraGenel->MesajBilgi(gDkZenvaraGenel->_(QStringLiteral("Listelenmiş kayıt bulunamadı.")),
                              static_cast<std::uint16_t>(GenelMesajTipi), DBGrid1);
  return true;
}

void TF_PersonelF::KartiniAcExecute() {
  // 3.
  if (ListeBos())
    return;
  // The card is told which record to show through this variable, so it is set before the form is
  // opened.
  AcilacakKayitKodu = Personel_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt();
  Genel::FormAc(K_PersonelF);
}

void TF_PersonelF::YetkilendirmeExecute() {
  // 4.
  if (ListeBos())
    return;
  // The rights editor gets its staff member through SecilenBlKodu, which must be set before
  // BulExecute runs.
  SecilenBlKodu = Personel_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt();
  Genel::FormAcModal(K_PersonelYetkiF, false);
  if (!K_PersonelYetkiF)
    return;
  // Takes ownership of the editor, so it is destroyed when this method ends. BulExecute comes
  // before ShowModal so that the search is done when the window appears.
  std::unique_ptr<TK_PersonelYetkiF> F(K_PersonelYetkiF);
  F->BulExecute();
  F->ShowModal();
  // The global is reset while F still holds the form; afterwards it would point to a destroyed
  // editor.
  K_PersonelYetkiF = nullptr;
}

// SecilenBlKodu carries the dialog's answer. It is zeroed beforehand so that closing without a
// pick reads as 0, and again afterwards so that the pick is not left for another form.
void TF_PersonelF::PersonelBulExecute() {
  // 5. The chosen staff member alone.
  SecilenBlKodu = 0;
  Genel::FormAcModal(A_PersonelAramaF, true);
  const qlonglong Kod = static_cast<qlonglong>(SecilenBlKodu);
  SecilenBlKodu = 0;
  if (Kod <= 0)
    return;
  // The same key in both ends narrows the range to one record: a pick of 57 asks for BLPERKODU
  // from 57 to 57.
  EditBLPERKODU1->SetText(QString::number(Kod));
  EditBLPERKODU2->SetText(QString::number(Kod));
  FiltreleExecute();
}

// Serves the "?" button and, if the setting is on, each filter run. It does nothing while the
// query is closed. Panel 1 is the second one; panel 0 holds the caption.
void TF_PersonelF::KayitSayisiGoster() {
  if (gDkZenvaraGenel && Personel_Q->Active())
    StatusBar1->Panels(1)->SetText(QString::number(
        gDkZenvaraGenel->KayitSayisiAl1(Personel_Q, QStringLiteral("PERSONEL"), QStringLiteral("BLPERKODU"))));
}
