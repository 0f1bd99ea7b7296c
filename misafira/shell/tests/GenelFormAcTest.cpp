// The open-form routines inside the main form: one window per form variable, state codes,
// the modal use, the preparation of a shown form (caption, header, tool bar, navigators),
// and the record-information pop-up of the navigators' user button.
#include "misafira/shell/tests/AnaFormFixture.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkPopupU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/GenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemData.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "testing/Screenshot.h"

#include <QPointer>
#include <QTimer>

namespace {

using ShellTest::TAnaFormTesti;

// A record card: a header, a tool bar and a navigator on a bottom panel it fills.
class TK_DenemeKartF : public TForm {
  Q_OBJECT
public:
  explicit TK_DenemeKartF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_DenemeKartF"));
    SetFormStyle(fsMDIChild);
    resize(500, 360);
    Header = new TDKFormHeader(this);
    Header->SetName(QStringLiteral("DKFormHeader1"));
    Header->SetParent(this);
    Header->SetAlign(alTop);
    Header->SetHeight(34);
    Header->SetTitle(QStringLiteral("Misafir Kartı"));
    Bar = new TToolBar(this);
    Bar->SetName(QStringLiteral("ToolBar1"));
    Bar->SetParent(this);
    Bar->SetShowCaptions(true);
    Bar->SetHeight(28);
    auto *B = new TToolButton(this);
    B->SetName(QStringLiteral("ToolButton1"));
    B->SetParent(Bar);
    B->SetCaption(QStringLiteral("Kaydet"));
    Alt = new TPanel(this);
    Alt->SetName(QStringLiteral("PanelAlt"));
    Alt->SetParent(this);
    Alt->SetAlign(alBottom);
    Alt->SetHeight(30);
    Nav = new TDkDBNavigator(this);
    Nav->SetName(QStringLiteral("DkDBNavigator1"));
    Nav->SetParent(Alt);
    Nav->SetAlign(alClient);
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  }
  QString ClassName() const override { return QStringLiteral("TK_DenemeKartF"); }
  TDKFormHeader *Header;
  TToolBar *Bar;
  TPanel *Alt;
  TDkDBNavigator *Nav;
};
TK_DenemeKartF *K_DenemeKartF = nullptr;

// A list opened once per state code.
class TF_DenemeListeF : public TForm {
  Q_OBJECT
  Q_PROPERTY(int FormDurumKodu MEMBER FormDurumKodu)
public:
  explicit TF_DenemeListeF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("F_DenemeListeF"));
    SetFormStyle(fsMDIChild);
    OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
  }
  QString ClassName() const override { return QStringLiteral("TF_DenemeListeF"); }
  int FormDurumKodu = -1;
};

// A small tool form without a header; the user answers at once.
class TK_DenemeAracF : public TForm {
  Q_OBJECT
public:
  explicit TK_DenemeAracF(TComponent *AOwner) : TForm(AOwner) {
    SetName(QStringLiteral("K_DenemeAracF"));
    Bar = new TToolBar(this);
    Bar->SetName(QStringLiteral("ToolBar1"));
    Bar->SetParent(this);
    Bar->SetHeight(28);
    Bar->SetShowCaptions(true);
    OnShow = [this](TObject *) { QTimer::singleShot(0, this, [this] { SetModalResult(Cevap); }); };
  }
  QString ClassName() const override { return QStringLiteral("TK_DenemeAracF"); }
  TToolBar *Bar;
  int Cevap = mrOk;
};
TK_DenemeAracF *K_DenemeAracF = nullptr;

class TFormAcTesti : public TAnaFormTesti {
protected:
  void SetUp() override {
    TAnaFormTesti::SetUp();
    Goster();
  }
  void TearDown() override {
    K_DenemeKartF = nullptr;
    K_DenemeAracF = nullptr;
    TAnaFormTesti::TearDown();
  }
  void Ayar(const char *AKey, const QString &AValue) {
    AnaF->FSAyar->SetStoredValue(QString::fromLatin1(AKey), AValue);
  }
};

TEST_F(TFormAcTesti, ACardOpensOnceAndIsShownAgain) {
  Genel::FormAc(K_DenemeKartF);
  ASSERT_NE(K_DenemeKartF, nullptr);
  TK_DenemeKartF *Ilk = K_DenemeKartF;
  EXPECT_TRUE(Ilk->isVisible());
  Genel::FormAc(K_DenemeKartF);
  EXPECT_EQ(K_DenemeKartF, Ilk);
  EXPECT_EQ(AnaF->MDIChildCount(), 1);
  // Prepared: the header's title is the caption, the navigator's user button is wired.
  EXPECT_EQ(Ilk->Caption(), QStringLiteral("Misafir Kartı"));
  TUserSpeedButton *B = Ilk->Nav->Dk_UserButton();
  EXPECT_TRUE(B->Caption().isEmpty());
  EXPECT_EQ(B->Hint(), QStringLiteral("Diğer Kayıt Bilgileri"));
  EXPECT_TRUE(B->ShowHint());
  EXPECT_TRUE(static_cast<bool>(B->OnClick));
  EXPECT_TRUE(Ilk->Nav->isVisible());
}

TEST_F(TFormAcTesti, StateCodesGiveOneWindowEach) {
  TForm *Gonderim = nullptr, *Sorgu = nullptr, *Yine = nullptr;
  const TFormClass Liste = FormClassOf<TF_DenemeListeF>();
  Genel::FormAc(Liste, Gonderim, true, true, 1);
  Genel::FormAc(Liste, Sorgu, true, true, 2);
  ASSERT_NE(Gonderim, nullptr);
  ASSERT_NE(Sorgu, nullptr);
  EXPECT_NE(Gonderim, Sorgu);
  EXPECT_EQ(AnaF->MDIChildCount(), 2);
  EXPECT_EQ(Gonderim->property("FormDurumKodu").toInt(), 1);
  EXPECT_EQ(Sorgu->property("FormDurumKodu").toInt(), 2);
  // Sending again brings the first back.
  Genel::FormAc(Liste, Yine, true, true, 1);
  EXPECT_EQ(Yine, Gonderim);
  EXPECT_EQ(AnaF->MDIChildCount(), 2);
}

TEST_F(TFormAcTesti, TheModalUseReturnsTheResultAndFreesTheForm) {
  EXPECT_EQ(Genel::FormAcModal(K_DenemeAracF, true), mrOk);
  EXPECT_EQ(K_DenemeAracF, nullptr);
  // Without Modal the caller gets the hidden form and frees it.
  EXPECT_EQ(Genel::FormAcModal(K_DenemeAracF, false), 0);
  ASSERT_NE(K_DenemeAracF, nullptr);
  QPointer<TK_DenemeAracF> F(K_DenemeAracF);
  EXPECT_FALSE(F->isVisible());
  F->Cevap = mrCancel;
  EXPECT_EQ(F->ShowModal(), mrCancel);
  delete K_DenemeAracF;
  K_DenemeAracF = nullptr;
  EXPECT_TRUE(F.isNull());
}

TEST_F(TFormAcTesti, TheHeaderSettingsOfTheWorkstation) {
  // A form without a header takes the main form's caption; the tool bar rule needs a header.
  Ayar("FORMHEADER_GIZLE", QStringLiteral("True"));
  Genel::FormAcModal(K_DenemeAracF, false);
  ASSERT_NE(K_DenemeAracF, nullptr);
  EXPECT_EQ(K_DenemeAracF->Caption(), AnaF->Caption());
  EXPECT_EQ(K_DenemeAracF->Bar->Height(), 28);
  EXPECT_TRUE(K_DenemeAracF->Bar->ShowCaptions());
  delete K_DenemeAracF;
  K_DenemeAracF = nullptr;
  // A card with a header: the header 50 pixels, the tool bar 40 without captions.
  Ayar("FORMHEADER_STARTCOLOR", QString::number(0x00112233));
  Genel::FormAc(K_DenemeKartF);
  ASSERT_NE(K_DenemeKartF, nullptr);
  EXPECT_EQ(K_DenemeKartF->Header->Height(), 50);
  EXPECT_EQ(K_DenemeKartF->Bar->Height(), 40);
  EXPECT_FALSE(K_DenemeKartF->Bar->ShowCaptions());
  EXPECT_EQ(K_DenemeKartF->Bar->ButtonWidth(), 30);
  EXPECT_EQ(K_DenemeKartF->Header->StartColor(), ColorToQColor(0x00112233));
  Testing::SaveScreenshot(AnaF->grab(), QStringLiteral("FormAc_baslik_gizle.png"));
}

// Navigators on a form, each by where it stands; the case tells which ones stay shown
// when the workstation hides the main navigator.
struct TNavYeri {
  int Top, Width;
  bool Dolduran;     // fills a panel of its own at Top
  bool IcPanel = false; // that panel stands in another panel, not on the form
};
struct TNavDurumu {
  const char *Ad;
  std::vector<TNavYeri> Yerler;
  std::vector<bool> GorunurGizliyken;
};

class TNavigatorTesti : public TFormAcTesti, public testing::WithParamInterface<TNavDurumu> {};

TEST_P(TNavigatorTesti, TheMainNavigatorIsHiddenWithItsPanel) {
  const TNavDurumu &D = GetParam();
  for (const bool Gizle : {false, true}) {
    Ayar("NAVIGATOR_GIZLE", Gizle ? QStringLiteral("True") : QStringLiteral("False"));
    TForm *F = nullptr;
    const TFormClass Kart{QStringLiteral("TK_NavKartF"),
                          [&D](TComponent *AOwner) -> TForm * {
                            auto *Form = new TForm(AOwner);
                            Form->SetFormStyle(fsMDIChild);
                            Form->resize(600, 500);
                            int N = 0;
                            for (const TNavYeri &Y : D.Yerler) {
                              auto *Nav = new TDkDBNavigator(Form);
                              Nav->SetName(QStringLiteral("Nav%1").arg(++N));
                              if (Y.Dolduran) {
                                QWidget *Ust = Form;
                                if (Y.IcPanel) {
                                  auto *Kap = new TPanel(Form);
                                  Kap->SetName(QStringLiteral("Kap%1").arg(N));
                                  Kap->SetParent(Form);
                                  Kap->SetBounds(0, 0, 600, 500);
                                  Ust = Kap;
                                }
                                auto *P = new TPanel(Form);
                                P->SetName(QStringLiteral("Panel%1").arg(N));
                                P->SetParent(Ust);
                                P->SetBevelOuter(bvNone);
                                P->SetBounds(0, Y.Top, Y.Width, 30);
                                Nav->SetParent(P);
                                Nav->SetAlign(alClient);
                              } else {
                                Nav->SetParent(Form);
                                Nav->SetBounds(0, Y.Top, Y.Width, 25);
                              }
                            }
                            Form->OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
                            return Form;
                          },
                          [](const TForm *) { return false; }, [](const TForm *) { return false; }};
    Genel::FormAc(Kart, F);
    ASSERT_NE(F, nullptr);
    for (size_t I = 0; I < D.Yerler.size(); ++I) {
      auto *Nav = dynamic_cast<TDkDBNavigator *>(F->TComponent::FindComponent(QStringLiteral("Nav%1").arg(I + 1)));
      const bool Beklenen = !Gizle || D.GorunurGizliyken[I];
      EXPECT_EQ(Nav->Visible(), Beklenen) << D.Ad << " navigator " << I + 1 << " gizle=" << Gizle << " width " << Nav->Width();
      if (D.Yerler[I].Dolduran) {
        EXPECT_EQ(dynamic_cast<TPanel *>(Nav->Parent())->Visible(), Nav->Visible()) << D.Ad << " panel " << I + 1;
      }
    }
    delete F;
    Testing::Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Yerler, TNavigatorTesti,
    testing::Values(
        // One navigator at the bottom: hidden.
        TNavDurumu{"tek", {{440, 300, false}}, {false}},
        // One navigator filling its panel: the panel goes too.
        TNavDurumu{"panelde", {{440, 600, true}}, {false}},
        // A lower one replaces the upper one; both were the main one once.
        TNavDurumu{"alttaki", {{10, 300, false}, {440, 300, false}}, {false, false}},
        // A lower filling navigator inside a panel narrower than the upper one is not the
        // main one; as wide it is.
        TNavDurumu{"dar", {{10, 300, false}, {440, 100, true, true}}, {false, true}},
        TNavDurumu{"genis", {{10, 300, false}, {440, 300, true, true}}, {false, false}},
        // A narrower one whose panel stands on the form below the upper one still is.
        TNavDurumu{"formda", {{10, 300, false}, {440, 100, true}}, {false, false}},
        // An upper one found after a lower one is never the main one.
        TNavDurumu{"ustte", {{440, 300, false}, {10, 300, false}}, {false, true}}),
    [](const testing::TestParamInfo<TNavDurumu> &I) { return std::string(I.param.Ad); });

// The record-information pop-up over a card's navigator.
class TKayitBilgiTesti : public TFormAcTesti {
protected:
  void SetUp() override {
    TFormAcTesti::SetUp();
    SetPopupScreenArea([](const QPoint &) { return QRect(0, 0, 1280, 900); });
  }
  void TearDown() override {
    if (AnaF)
      AnaF->DkPopupDBNav->ClosePopup();
    SetPopupScreenArea({});
    delete K_DenemeKartF;
    TFormAcTesti::TearDown();
  }

  void Tablo(const QStringList &AAlanlar) {
    for (const QString &A : AAlanlar)
      T.FieldDefs().Add(A, A.contains(QStringLiteral("TARIH")) ? ftDateTime : ftWideString, 30);
    T.CreateDataSet();
    T.Append();
    for (const QString &A : AAlanlar)
      T.FieldByName(A)->SetAsString(A.contains(QStringLiteral("TARIH")) ? QStringLiteral("14.03.2026 09:30:00")
                                                                       : A + QStringLiteral("-1"));
    T.Post();
    S.SetDataSet(&T);
  }

  TDkDBNavigator *KartAc(const QString &ABlKodu) {
    Genel::FormAc(K_DenemeKartF);
    K_DenemeKartF->Nav->SetDataSource(&S);
    K_DenemeKartF->Nav->SetDk_BlKodu(ABlKodu);
    Testing::Settle();
    return K_DenemeKartF->Nav;
  }

  void Tikla(TDkDBNavigator *ANav) {
    ANav->Dk_UserButton()->OnClick(ANav->Dk_UserButton());
    ASSERT_TRUE(Testing::WaitFor([] { return AnaF->DkPopupDBNav->PopupShowing(); }));
    Testing::Settle();
  }

  TDBText *Metin(const char *ASuffix) {
    return dynamic_cast<TDBText *>(AnaF->TComponent::FindComponent(QStringLiteral("DBText") + QLatin1String(ASuffix)));
  }

  TADMemTable T;
  TDataSource S;
};

TEST_F(TKayitBilgiTesti, TheRowsOfTheFieldsTheDatasetHas) {
  Tablo({QStringLiteral("BLKODU"), QStringLiteral("KAYDEDEN"), QStringLiteral("KAYIT_TARIHI"),
         QStringLiteral("DEGISTIREN"), QStringLiteral("DEGISTIRME_TARIHI")});
  TDkDBNavigator *Nav = KartAc(QStringLiteral("BLKODU"));
  Tikla(Nav);
  for (TPanel *P : {AnaF->PanelBLKODU, AnaF->PanelKAYDEDEN, AnaF->PanelKAYITTRH, AnaF->PanelDEGISTIREN,
                    AnaF->PanelDEGTRH})
    EXPECT_TRUE(P->Visible()) << P->Name().toStdString();
  EXPECT_EQ(Metin("BLKODU")->DataField(), QStringLiteral("BLKODU"));
  EXPECT_EQ(Metin("KAYITTRH")->DataField(), QStringLiteral("KAYIT_TARIHI"));
  EXPECT_EQ(Metin("DEGTRH")->DataField(), QStringLiteral("DEGISTIRME_TARIHI"));
  EXPECT_EQ(Metin("KAYDEDEN")->text(), QStringLiteral("KAYDEDEN-1"));
  int Beklenen = 25;
  for (TPanel *P : {AnaF->PanelBLKODU, AnaF->PanelKAYDEDEN, AnaF->PanelKAYITTRH, AnaF->PanelDEGISTIREN,
                    AnaF->PanelDEGTRH})
    Beklenen += P->Height() + 6;
  EXPECT_EQ(AnaF->PanelDbNav->Height(), Beklenen);
  // The rows stand in the table's order, top down.
  EXPECT_LT(AnaF->PanelBLKODU->Top(), AnaF->PanelKAYDEDEN->Top());
  EXPECT_LT(AnaF->PanelDEGISTIREN->Top(), AnaF->PanelDEGTRH->Top());
  // Above the navigator, right edges in line.
  const QRect Pencere = AnaF->DkPopupDBNav->PopupWindow()->frameGeometry();
  const QRect NavEkran(Nav->mapToGlobal(QPoint(0, 0)), Nav->size());
  EXPECT_LE(Pencere.bottom(), NavEkran.top());
  EXPECT_NEAR(Pencere.right(), NavEkran.right(), 2);
  Testing::SaveScreenshot(AnaF->DkPopupDBNav->PopupWindow()->grab(), QStringLiteral("KayitBilgileri.png"));
}

TEST_F(TKayitBilgiTesti, TheSecondFieldNameAndNoFieldsAtAll) {
  // Only KAYITTARIHI's other spelling.
  Tablo({QStringLiteral("KAYITTARIHI"), QStringLiteral("AD")});
  Tikla(KartAc(QString()));
  EXPECT_TRUE(AnaF->PanelKAYITTRH->Visible());
  EXPECT_EQ(Metin("KAYITTRH")->DataField(), QStringLiteral("KAYITTARIHI"));
  EXPECT_FALSE(AnaF->PanelBLKODU->Visible());
  EXPECT_FALSE(AnaF->PanelDEGTRH->Visible());
  EXPECT_EQ(AnaF->PanelDbNav->Height(), 25 + AnaF->PanelKAYITTRH->Height() + 6);
  AnaF->DkPopupDBNav->ClosePopup();
  Testing::Settle();
  // A dataset without any of the fields: the title alone.
  TADMemTable Bos;
  Bos.FieldDefs().Add(QStringLiteral("AD"), ftWideString, 20);
  Bos.CreateDataSet();
  TDataSource BosS;
  BosS.SetDataSet(&Bos);
  K_DenemeKartF->Nav->SetDataSource(&BosS);
  Tikla(K_DenemeKartF->Nav);
  EXPECT_EQ(AnaF->PanelDbNav->Height(), 25);
  for (TPanel *P : {AnaF->PanelBLKODU, AnaF->PanelKAYDEDEN, AnaF->PanelKAYITTRH, AnaF->PanelDEGISTIREN,
                    AnaF->PanelDEGTRH})
    EXPECT_FALSE(P->Visible()) << P->Name().toStdString();
}

TEST_F(TKayitBilgiTesti, NearTheTopOfTheScreenThePopupStaysOnIt) {
  Tablo({QStringLiteral("BLKODU"), QStringLiteral("KAYDEDEN"), QStringLiteral("KAYIT_TARIHI")});
  TDkDBNavigator *Nav = KartAc(QStringLiteral("BLKODU"));
  // The card's navigator at the very top of the screen.
  K_DenemeKartF->Alt->SetAlign(alTop);
  K_DenemeKartF->Alt->SetTop(0);
  AnaF->move(0, 0);
  Testing::Settle();
  Tikla(Nav);
  const QRect Pencere = AnaF->DkPopupDBNav->PopupWindow()->frameGeometry();
  EXPECT_TRUE(QRect(0, 0, 1280, 900).contains(Pencere)) << Pencere.x() << "," << Pencere.y();
}

} // namespace

#include "GenelFormAcTest.moc"
