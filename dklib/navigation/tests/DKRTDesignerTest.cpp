// Run-time form layouts: the original layout recorded at every show, the user's layout
// applied over it (outside and in design mode), and the open-form routine doing both while
// a designer object exists.
#include "dklib/controls/DkGenelFormGoster.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/navigation/DKRTDesigner.h"

#include "platform/rtl/Classes.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A room card: three panels (B hidden at design time) and an edit in each, an edit on the
// form, and its state code.
class TK_OdaF : public TForm {
  Q_OBJECT
  Q_PROPERTY(int FormDurumKodu READ FormDurumKodu WRITE SetFormDurumKodu)
public:
  explicit TK_OdaF(TComponent *AOwner = nullptr) : TForm(AOwner) {
    SetName(QStringLiteral("K_OdaF"));
    resize(500, 300);
    auto Panel = [this](const char *AName, int ALeft, bool AVisible) {
      auto *P = new TPanel(this);
      P->SetName(QString::fromLatin1(AName));
      P->SetParent(this);
      P->SetBounds(ALeft, 10, 150, 200);
      P->SetVisible(AVisible);
      return P;
    };
    auto Edit = [this](const char *AName, QWidget *AParent) {
      auto *E = new TEdit(this);
      E->SetName(QString::fromLatin1(AName));
      E->SetParent(AParent);
      E->SetBounds(5, 5, 100, 24);
      return E;
    };
    PanelA = Panel("PanelA", 0, true);
    PanelB = Panel("PanelB", 160, false);
    PanelC = Panel("PanelC", 320, true);
    EditA = Edit("EditA", PanelA);
    EditB = Edit("EditB", PanelB);
    EditC = Edit("EditC", PanelC);
    EditADI = Edit("EditADI", this);
  }
  QString ClassName() const override { return QStringLiteral("TK_OdaF"); }
  static QString Class() { return QStringLiteral("TK_OdaF"); }
  int FormDurumKodu() const { return FDurum; }
  void SetFormDurumKodu(int AValue) { FDurum = AValue; }
  TPanel *PanelA, *PanelB, *PanelC;
  TEdit *EditA, *EditB, *EditC, *EditADI;

private:
  int FDurum = 1;
};

class Yerlesim : public testing::Test {
protected:
  void SetUp() override {
    Designer = std::make_unique<TDkRTDesigner>();
    Designer->IniDizini = Testing::Home();
    Form.reset(CreateForm<TK_OdaF>(nullptr));
  }
  void TearDown() override {
    Form.reset();
    Designer.reset();
    Testing::Settle();
  }
  QString Dosya(int ADurum, const char *ASuffix) const {
    return Testing::Home() + QStringLiteral("FormDesign/TK_OdaF_%1%2").arg(ADurum).arg(QString::fromLatin1(ASuffix));
  }
  void Ozel(int ADurum, const QStringList &ALines) {
    TStringList L;
    for (const QString &S : ALines)
      L.Add(S);
    QDir().mkpath(Testing::Home() + QStringLiteral("FormDesign"));
    L.SaveToFile(Dosya(ADurum, "_cust.rfd"), TEncoding::UTF8);
  }
  void Goster() {
    DKRTDesigner::OrjinalYerlesimKaydet(Designer.get(), Form.get());
    DKRTDesigner::OzelYerlesimUygula(Designer.get(), Form.get());
  }
  std::unique_ptr<TDkRTDesigner> Designer;
  std::unique_ptr<TK_OdaF> Form;
};

TEST_F(Yerlesim, TheOriginalLayoutHasARecordOfTwelveBytesPerControl) {
  EXPECT_EQ(gDkRTDesigner, Designer.get());
  Goster();
  QFile F(Dosya(1, "_org.rfd"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray B = F.readAll();
  ASSERT_EQ(B.size(), 7 * 12);
  // Identity (place among the components), parent's identity, visibility: PanelB is
  // recorded hidden, EditB inside it by its own flag (visible), EditADI on the form.
  auto Kayit = [&B](int AIndex) {
    const char *P = B.constData() + AIndex * 12;
    return std::tuple{qFromLittleEndian<quint32>(P), qFromLittleEndian<quint32>(P + 4), int(P[8])};
  };
  const int PanelB = 1, EditB = 4, EditADI = 6;
  EXPECT_EQ(Kayit(PanelB), (std::tuple{quint32(2), quint32(0), 0}));
  EXPECT_EQ(Kayit(EditB), (std::tuple{quint32(5), quint32(2), 1}));
  EXPECT_EQ(Kayit(EditADI), (std::tuple{quint32(7), quint32(0), 1}));
  // Without a user layout the form is unchanged.
  EXPECT_TRUE(Form->EditADI->Visible());
  EXPECT_EQ(Form->EditA->Left(), 5);
}

TEST_F(Yerlesim, VisibleZeroHidesOutsideDesignModeAndListsInIt) {
  Ozel(1, {QStringLiteral("[EditADI]"), QStringLiteral("Visible=0"), QStringLiteral("[EditA]"),
           QStringLiteral("Left=40"), QStringLiteral("Width=80")});
  Goster();
  EXPECT_FALSE(Form->EditADI->Visible());
  EXPECT_EQ(Form->EditA->Left(), 40);
  EXPECT_EQ(Form->EditA->Width(), 80);
  EXPECT_EQ(Form->EditA->Top(), 5);

  // In design mode the control stays and the hidden-objects window lists it.
  Form.reset(CreateForm<TK_OdaF>(nullptr));
  Designer->TasarimModu = true;
  Designer->GizliNesnelerGoster();
  Goster();
  EXPECT_TRUE(Form->EditADI->Visible());
  ASSERT_EQ(Designer->GizliNesneler.size(), 1);
  EXPECT_EQ(Designer->GizliNesneler.first(), Form->EditADI);
  ASSERT_EQ(Designer->NonVsbF->ListNesne->count(), 1);
  EXPECT_EQ(Designer->NonVsbF->ListNesne->item(0)->text(), QStringLiteral("1 - EditADI"));
  // Shown again, it is listed once.
  Goster();
  EXPECT_EQ(Designer->GizliNesneler.size(), 1);
}

TEST_F(Yerlesim, AControlMovedOutOfAHiddenPanelIsHiddenAgainOutOfAVisibleOneStays) {
  Ozel(1, {QStringLiteral("[EditB]"), QStringLiteral("Parent=PanelA"), QStringLiteral("[EditC]"),
           QStringLiteral("Parent=PanelA"), QStringLiteral("Top=40"), QStringLiteral("[EditA]"),
           QStringLiteral("Parent=YokBoylePanel")});
  Goster();
  EXPECT_EQ(Form->EditB->Parent(), Form->PanelA->ContainerWidget());
  EXPECT_FALSE(Form->EditB->Visible());
  EXPECT_EQ(Form->EditC->Parent(), Form->PanelA->ContainerWidget());
  EXPECT_TRUE(Form->EditC->Visible());
  EXPECT_EQ(Form->EditC->Top(), 40);
  // A Parent naming nothing of the form leaves the control where it is.
  EXPECT_EQ(Form->EditA->Parent(), Form->PanelA->ContainerWidget());
}

TEST_F(Yerlesim, EachStateCodeHasItsOwnLayoutFileAndTheOpenFormRoutineAppliesIt) {
  Ozel(1, {QStringLiteral("[EditADI]"), QStringLiteral("Visible=0")});
  Ozel(2, {QStringLiteral("[EditA]"), QStringLiteral("Visible=0")});
  Goster();
  EXPECT_FALSE(Form->EditADI->Visible());
  EXPECT_TRUE(Form->EditA->Visible());
  Form.reset(CreateForm<TK_OdaF>(nullptr));
  Form->SetFormDurumKodu(2);
  Goster();
  EXPECT_TRUE(Form->EditADI->Visible());
  EXPECT_FALSE(Form->EditA->Visible());
  EXPECT_TRUE(QFile::exists(Dosya(2, "_org.rfd")));

  // Shown through the open-form routine: recorded and applied after its settings message.
  Form.reset();
  QFile::remove(Dosya(1, "_org.rfd"));
  TDkGenelCmp Genel;
  TForm *Var = nullptr;
  static const TFormClass C = FormClassOf<TK_OdaF>(TK_OdaF::Class());
  Genel.FormGoster(C, Var, false, false);
  Testing::Settle();
  std::unique_ptr<TForm> Acilan(Var);
  auto *Oda = dynamic_cast<TK_OdaF *>(Var);
  ASSERT_NE(Oda, nullptr);
  EXPECT_TRUE(QFile::exists(Dosya(1, "_org.rfd")));
  EXPECT_FALSE(Oda->EditADI->Visible());

  // An empty folder is refused.
  Designer->IniDizini.clear();
  EXPECT_THROW(DKRTDesigner::OrjinalYerlesimKaydet(Designer.get(), Oda), Exception);
}

} // namespace

#include "DKRTDesignerTest.moc"
