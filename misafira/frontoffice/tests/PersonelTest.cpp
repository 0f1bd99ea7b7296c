// The staff card, the departments and the rights editor inside the running program, used as
// the administrator uses them: fields typed into, the navigator's and the form's buttons
// pressed, tree nodes ticked with the space bar; and from end to end, a staff member made
// on the card, given one right in the editor, signing in and seeing only what it allows.
#include "misafira/frontoffice/F_PersonelU.h"
#include "misafira/frontoffice/K_PersonelGrupU.h"
#include "misafira/frontoffice/K_PersonelU.h"
#include "misafira/frontoffice/K_PersonelYetkiU.h"
#include "misafira/frontoffice/A_PersonelAramaU.h"
#include "misafira/frontoffice/tests/K_OdaKartFixture.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/FR_FiltreSiralamaU.h"
#include "dklib/navigation/K_PGFFiltreOzelKriterU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/IniFiles.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"

#include "dklib/controls/DkDBNavigatorU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Keys.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

using OnBuroTest::TOnBuroKartTesti;

const QString CCRLF = QStringLiteral("\r\n");

class TPersonelTesti : public TOnBuroKartTesti {
protected:
  void TearDown() override {
    delete K_PersonelYetkiF;
    delete F_PersonelF;
    delete K_PersonelGrupF;
    delete K_PersonelF;
    TOnBuroKartTesti::TearDown();
  }

  // The card from the menu.
  TK_PersonelF *KartAc() {
    AnaF->YPersonelKayit1->Click();
    Testing::Settle();
    return K_PersonelF;
  }
  // A field of the card's record.
  TField *A(const char *AAlan) const { return K_PersonelF->Personel_Ds->FieldByName(QString::fromLatin1(AAlan)); }
  // Typed into an edit of the card, which is left again (the value goes into the record).
  static void Yaz(QWidget *AEdit, const QString &AText) {
    AEdit->setFocus();
    if (auto *E = qobject_cast<QLineEdit *>(AEdit))
      E->selectAll();
    Testing::TypeText(AEdit, AText);
  }
  // The navigator's save; true when the record was saved.
  bool Kaydet() {
    Mesajlar.clear();
    Calistir(K_PersonelF->DsPost);
    Testing::Settle();
    return K_PersonelF->Personel_Ds->State() == dsBrowse;
  }
  // An action as its shortcut or button runs it (a refusal is a silent abort).
  static void Calistir(TAction *AAction) {
    try {
      AAction->Execute();
    } catch (const EAbort &) {
    }
  }
  using TOnBuroKartTesti::Calistir;
  QString SonMesaj() const { return Mesajlar.isEmpty() ? QString() : Mesajlar.last(); }

  // A new staff member typed into the card and saved.
  bool YeniPersonel(const QString &AAdi, const QString &ASoyadi, const QString &AKullanici, const QString &AParola) {
    K_PersonelF->DsInsert->Execute();
    Testing::Settle();
    Yaz(K_PersonelF->DBEditADI, AAdi);
    Yaz(K_PersonelF->DBEditSOYADI, ASoyadi);
    Yaz(K_PersonelF->DBEditUSERNAME, AKullanici);
    Yaz(K_PersonelF->EditPAROLA, AParola);
    return Kaydet();
  }

  QVariantMap PersonelSatiri(qint64 AKod) {
    auto C = Testing::OpenConnection(Yol);
    TADQuery Q;
    Q.SetConnection(C.get());
    Q.SQL()->SetText(QStringLiteral("SELECT * FROM PERSONEL WHERE BLPERKODU=%1").arg(AKod));
    Q.Open();
    QVariantMap M;
    if (!Q.IsEmpty())
      for (TField *F : Q.Fields())
        M[F->FieldName()] = F->IsNull() ? QVariant() : F->Value();
    return M;
  }

  // The editor as the menu opens it (not yet shown): created, then shown modally by the
  // caller's ADo on its open window.
  void EditordeCalis(const std::function<void(TK_PersonelYetkiF *)> &ADo) {
    Testing::WhenModal<TK_PersonelYetkiF>([ADo](TK_PersonelYetkiF *F) {
      ADo(F);
      if (F->isVisible())
        F->SetModalResult(mrCancel);
    });
    AnaF->YPersonelYetkileri1->Click();
    Testing::Settle();
  }
  // Ticks or unticks a node with the space bar.
  static void Bosluk(TK_PersonelYetkiF *F, const QString &AKey) {
    TTreeNode *N = F->Dugum(AKey);
    ASSERT_TRUE(N) << AKey.toStdString();
    F->TreeYetki->setFocus();
    F->TreeYetki->setCurrentItem(N->QtItem());
    QTest::keyClick(F->TreeYetki->viewport(), Qt::Key_Space);
  }
  static QStringList Isaretliler(TK_PersonelYetkiF *F) {
    return F->IsaretleriTopla().split(CCRLF, Qt::SkipEmptyParts);
  }
};

// A new staff member: what the card asks for in turn (the record stays in edit), the user
// name as ASCII capitals without an apostrophe, the password as lower case and stored as
// its digest; saved again without touching the password box, the digest stays.
TEST_F(TPersonelTesti, ANewStaffMemberIsAskedForInTurnAndStoredWithTheDigestOfTheLowerCasedPassword) {
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  // The menu opens an empty card.
  EXPECT_TRUE(K->Personel_Ds->IsEmpty());
  // Without a saved record there is nobody to give rights to.
  K->Yetkilendirme->Execute();
  EXPECT_EQ(SonMesaj(), QStringLiteral("Öncelikle kayıt girişi yapınız."));
  EXPECT_EQ(BalonKontrol(), K->DBNavigator1);

  K->DsInsert->Execute();
  Testing::Settle();
  ASSERT_EQ(K->Personel_Ds->State(), dsInsert);
  EXPECT_EQ(A("DURUMU")->AsInteger(), 1);
  EXPECT_EQ(A("ARAC_KULLANMA")->AsInteger(), 0);
  // Tab walks the left column down.
  K->DBEditADI->setFocus();
  for (QWidget *Sonraki : {static_cast<QWidget *>(K->DBEditSOYADI), static_cast<QWidget *>(K->DBEditBABA_ADI),
                           static_cast<QWidget *>(K->DBEditSICIL_NO), static_cast<QWidget *>(K->DBEditTELEFONU)}) {
    QTest::keyClick(K->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(K->focusWidget(), Sonraki);
  }
  struct TAdim {
    QWidget *Kontrol;
    const char *Metin;
    const char *Mesaj;
  };
  const TAdim Adimlar[] = {
      {K->DBEditADI, "Ahmet", "Personel adını giriniz."},
      {K->DBEditSOYADI, "Yılmaz", "Personel soyadını girmelisiniz."},
      {K->DBEditUSERNAME, "şule'", "Personel kullanıcı adını girmelisiniz."},
      {K->EditPAROLA, "Ahmet1", "Personel kullanıcı parolasını girmelisiniz."},
  };
  for (const TAdim &S : Adimlar) {
    EXPECT_FALSE(Kaydet());
    EXPECT_EQ(SonMesaj(), QString::fromUtf8(S.Mesaj));
    EXPECT_EQ(K->Personel_Ds->State(), dsInsert);
    EXPECT_EQ(K->PageControl1->ActivePage(), K->TabGenel);
    Yaz(S.Kontrol, QString::fromUtf8(S.Metin));
  }
  EXPECT_EQ(K->DBEditUSERNAME->Text(), QStringLiteral("SULE"));
  EXPECT_EQ(K->EditPAROLA->Text(), QStringLiteral("ahmet1"));
  Testing::SaveScreenshot(K->grab(), QStringLiteral("PersonelKarti.png"));
  ASSERT_TRUE(Kaydet()) << SonMesaj().toStdString();
  const qint64 Kod = A("BLPERKODU")->AsLargeInt();
  ASSERT_GT(Kod, 0);
  QVariantMap S = PersonelSatiri(Kod);
  EXPECT_EQ(S.value(QStringLiteral("USERNAME")).toString(), QStringLiteral("SULE"));
  EXPECT_EQ(S.value(QStringLiteral("USERPWD")).toString(), TUtils::MD5(QStringLiteral("ahmet1")));
  EXPECT_EQ(S.value(QStringLiteral("DURUMU")).toInt(), 1);
  EXPECT_EQ(S.value(QStringLiteral("ARAC_KULLANMA")).toInt(), 0);
  // The box shows the stored digest; a change elsewhere keeps it.
  EXPECT_EQ(K->EditPAROLA->Text(), TUtils::MD5(QStringLiteral("ahmet1")));
  Yaz(K->DBEditSICIL_NO, QStringLiteral("S-12"));
  ASSERT_TRUE(Kaydet());
  S = PersonelSatiri(Kod);
  EXPECT_EQ(S.value(QStringLiteral("SICIL_NO")).toString(), QStringLiteral("S-12"));
  EXPECT_EQ(S.value(QStringLiteral("USERPWD")).toString(), TUtils::MD5(QStringLiteral("ahmet1")));
  // No address, no mail.
  Mesajlar.clear();
  K->PageControl1->SetActivePage(K->TabOzel);
  QTest::mouseClick(K->btnMail, Qt::LeftButton);
  EXPECT_EQ(SonMesaj(), QStringLiteral("Mail adresi boş olduğu için E-mail atılamaz."));
  // Typing a new password edits the record by itself.
  Yaz(K->EditPAROLA, QStringLiteral("Yeni2"));
  EXPECT_EQ(K->Personel_Ds->State(), dsEdit);
  ASSERT_TRUE(Kaydet());
  EXPECT_EQ(PersonelSatiri(Kod).value(QStringLiteral("USERPWD")).toString(), TUtils::MD5(QStringLiteral("yeni2")));
}

// Beside "Parola" the card says that the password is kept in small letters; the box lowers
// what is typed and what is pasted alike, and the digest is that of the lowered text.
TEST_F(TPersonelTesti, ThePasswordBoxSaysItKeepsSmallLettersAndLowersTypedAndPastedText) {
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  K->resize(700, 560);
  K->DsInsert->Execute();
  Testing::Settle();
  Yaz(K->DBEditADI, QStringLiteral("Ayşe"));
  Yaz(K->DBEditSOYADI, QStringLiteral("Kaya"));
  Yaz(K->DBEditUSERNAME, QStringLiteral("ayse"));
  // Typed: every letter lowered as it comes.
  QTest::mouseClick(K->EditPAROLA, Qt::LeftButton);
  Testing::TypeText(K->EditPAROLA, QStringLiteral("KaLİ"));
  EXPECT_EQ(K->EditPAROLA->Text(), QStringLiteral("kali"));
  // Pasted: lowered letter by letter as typed ones are ("İ" too), the cursor after it.
  QApplication::clipboard()->setText(QStringLiteral("DENİZ7"));
  QTest::keyClick(K->EditPAROLA, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(K->EditPAROLA->Text(), QStringLiteral("kalideniz7"));
  EXPECT_EQ(K->EditPAROLA->cursorPosition(), K->EditPAROLA->Text().size());
  // The note stands in the system group under the box, readable in full.
  TLabel *Not = K->LabelParolaNotu;
  ASSERT_TRUE(Not);
  EXPECT_EQ(Not->Caption(), QStringLiteral("Parola küçük harflerle saklanır."));
  EXPECT_TRUE(Not->isVisible());
  EXPECT_EQ(Not->parentWidget(), K->GroupSistem);
  EXPECT_GE(Not->y(), K->EditPAROLA->geometry().bottom());
  EXPECT_EQ(Not->x(), K->EditPAROLA->x());
  EXPECT_LE(Not->fontMetrics().horizontalAdvance(Not->Caption()), Not->width());
  EXPECT_LE(Not->geometry().bottom(), K->GroupSistem->height());
  Testing::SaveScreenshot(K->grab(), QStringLiteral("PersonelKartiParolaNotu.png"));
  ASSERT_TRUE(Kaydet()) << SonMesaj().toStdString();
  EXPECT_EQ(PersonelSatiri(A("BLPERKODU")->AsLargeInt()).value(QStringLiteral("USERPWD")).toString(),
            TUtils::MD5(QStringLiteral("kalideniz7")));
}

// The birth date typed as digits through the mask, stored as that day and cleared again
// to no date; a department defined while the card is open offered on entering the field;
// the calculated heading of the row, which the rights editor shows.
TEST_F(TPersonelTesti, TheCardTypesTheBirthDateThroughItsMaskAndOffersNewDepartmentsOnEntry) {
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  Calistir(QStringLiteral("INSERT INTO PERSONEL_DEPARTMAN (BLKODU, DEPARTMAN) VALUES (1, 'Muhasebe')"));
  EXPECT_EQ(K->DBComboDEPARTMAN->Items().IndexOf(QStringLiteral("Muhasebe")), -1);
  K->DsInsert->Execute();
  Testing::Settle();
  Yaz(K->DBEditADI, QStringLiteral("Ahmet"));
  Yaz(K->DBEditSOYADI, QStringLiteral("Yılmaz"));
  Yaz(K->DBEditUSERNAME, QStringLiteral("ahmet"));
  Yaz(K->EditPAROLA, QStringLiteral("a1"));
  Yaz(K->DBEditDOG_TARIHI, QStringLiteral("05x031990"));
  EXPECT_EQ(K->DBEditDOG_TARIHI->Text(), QStringLiteral("05.03.1990"));
  // Entered as the user clicks into it (the card the active window).
  K->activateWindow();
  ASSERT_TRUE(Testing::WaitFor([K] { return K->isActiveWindow(); }));
  K->DBComboDEPARTMAN->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(Testing::WaitFor([K] { return K->DBComboDEPARTMAN->hasFocus(); }));
  EXPECT_GE(K->DBComboDEPARTMAN->Items().IndexOf(QStringLiteral("Muhasebe")), 0);
  Testing::TypeText(K->DBComboDEPARTMAN, QStringLiteral("Muhasebe"));
  Testing::SaveScreenshot(K->grab(), QStringLiteral("PersonelKartiDogumTarihi.png"));
  ASSERT_TRUE(Kaydet()) << SonMesaj().toStdString();
  const qint64 Kod = A("BLPERKODU")->AsLargeInt();
  QVariantMap S = PersonelSatiri(Kod);
  EXPECT_EQ(S.value(QStringLiteral("DOG_TARIHI")).toDate(), QDate(1990, 3, 5));
  EXPECT_EQ(S.value(QStringLiteral("DEPARTMAN")).toString(), QStringLiteral("Muhasebe"));
  const QString Baslik = QStringLiteral("<Ahmet Yılmaz> adlı kullanıcının");
  EXPECT_EQ(A("YETKI_CAPTION")->AsString(), Baslik);
  // The rights editor opened from the card names him the same way.
  QString EditorBasligi;
  Testing::WhenModal<TK_PersonelYetkiF>([&EditorBasligi](TK_PersonelYetkiF *F) {
    EditorBasligi = F->LabelBaslik->Caption();
    F->SetModalResult(mrCancel);
  });
  QTest::mouseClick(K->btnYetkilendirme, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(EditorBasligi, Baslik);
  // The date wiped out: no date.
  K->DBEditDOG_TARIHI->setFocus();
  K->DBEditDOG_TARIHI->selectAll();
  QTest::keyClick(K->DBEditDOG_TARIHI, Qt::Key_Delete);
  ASSERT_EQ(K->Personel_Ds->State(), dsEdit);
  ASSERT_TRUE(Kaydet()) << SonMesaj().toStdString();
  EXPECT_TRUE(PersonelSatiri(Kod).value(QStringLiteral("DOG_TARIHI")).isNull());
}

// A user name is one staff member's only (letter case aside), and never the database
// administrator's: the sign-in could never tell them apart.
TEST_F(TPersonelTesti, AUserNameAnotherStaffMemberHoldsOrTheAdministratorsIsRefused) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("x"), {});
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  const struct {
    const char *Kullanici, *Mesaj;
  } Durumlar[] = {
      {"ahmet", "Bu kullanıcı adı başka bir personel kaydında kullanılıyor."},
      {"sysdba", "SYSDBA kullanıcı adı personele verilemez."},
  };
  for (const auto &D : Durumlar) {
    EXPECT_FALSE(YeniPersonel(QStringLiteral("Mehmet"), QStringLiteral("Can"), QString::fromLatin1(D.Kullanici),
                              QStringLiteral("p")));
    EXPECT_EQ(SonMesaj(), QString::fromUtf8(D.Mesaj));
    EXPECT_EQ(BalonKontrol(), K->DBEditUSERNAME);
    K->DsCancel->Execute();
    Testing::Settle();
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM PERSONEL")).toInt(), 1);
  // The member's own row keeps its name when saved again (found as the search dialog
  // lists him: a driver).
  Calistir(QStringLiteral("UPDATE PERSONEL SET ARAC_KULLANMA=1"));
  SecilenBlKodu = 0;
  Testing::WhenModal<TA_PersonelAramaF>([](TA_PersonelAramaF *F) {
    Testing::TypeText(F->EditARAMA, QStringLiteral("Ahmet"));
    QTest::mouseClick(F->BtnFiltrele, Qt::LeftButton);
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
  });
  K->KullaniciBul->Execute();
  Testing::Settle();
  ASSERT_EQ(A("BLPERKODU")->AsLargeInt(), 5);
  Yaz(K->DBEditADI, QStringLiteral("Ahmet Ali"));
  EXPECT_TRUE(Kaydet()) << SonMesaj().toStdString();
}

// The departments: a name is needed; the open card offers the saved names once the form
// closes.
TEST_F(TPersonelTesti, ADepartmentNeedsANameAndTheCardOffersItAfterwards) {
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  QTest::mouseClick(K->btnGrupKaydi, Qt::LeftButton);
  Testing::Settle();
  TK_PersonelGrupF *D = K_PersonelGrupF;
  ASSERT_TRUE(D);
  D->DsInsert->Execute();
  Testing::Settle();
  Mesajlar.clear();
  // The refusal comes in a message box.
  Testing::WhenModal<TForm>([](TForm *B) { B->SetModalResult(mrOk); });
  Calistir(D->DsPost);
  Testing::Settle();
  EXPECT_EQ(SonMesaj(), QStringLiteral("Personel Departman Adını Giriniz !"));
  EXPECT_EQ(D->Departman_Ds->State(), dsInsert);
  Yaz(D->DBEditDEPARTMAN, QStringLiteral("Ön Büro"));
  Calistir(D->DsPost);
  Testing::Settle();
  ASSERT_EQ(D->Departman_Ds->State(), dsBrowse);
  EXPECT_EQ(Oku(QStringLiteral("SELECT DEPARTMAN FROM PERSONEL_DEPARTMAN")).toString(), QStringLiteral("Ön Büro"));
  EXPECT_EQ(K->DBComboDEPARTMAN->Items().IndexOf(QStringLiteral("Ön Büro")), -1);
  D->Close();
  Testing::Settle();
  EXPECT_FALSE(K_PersonelGrupF);
  EXPECT_GE(K->DBComboDEPARTMAN->Items().IndexOf(QStringLiteral("Ön Büro")), 0);
}

// The list: "Pasif" lists the passive rows only; "Kartını Aç" on an empty list says so,
// on a row it opens the card on that staff member.
TEST_F(TPersonelTesti, TheListFiltersByStateAndOpensTheCardOfItsRow) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("x"), {});
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU) "
                          "VALUES (6, 'AYSE', 'x', 'Ayşe', 'Kaya', 0)"));
  ASSERT_TRUE(GirisYap());
  AnaF->YPersonelListesi1->Click();
  Testing::Settle();
  TF_PersonelF *L = F_PersonelF;
  ASSERT_TRUE(L);
  // Nothing listed yet.
  Mesajlar.clear();
  QTest::keyClick(L->DBGrid1, Qt::Key_F8);
  EXPECT_EQ(SonMesaj(), QStringLiteral("Listelenmiş kayıt bulunamadı."));
  EXPECT_FALSE(K_PersonelF);
  // "Pasif".
  QTest::mouseClick(L->RadioDURUMU->Buttons(1), Qt::LeftButton);
  QTest::mouseClick(L->btnFiltrele, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(L->Personel_Q->RecordCount(), 1);
  EXPECT_EQ(L->Personel_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt(), 6);
  QTest::mouseClick(L->btnKayitSayisi, Qt::LeftButton);
  EXPECT_EQ(L->StatusBar1->Panels(1)->Text(), QStringLiteral("1"));
  // "Tümü" after "Temizle"; a part of the name narrows.
  QTest::mouseClick(L->btnTemizle, Qt::LeftButton);
  Testing::TypeText(L->EditADI, QStringLiteral("Ahm"));
  QTest::mouseClick(L->btnFiltrele, Qt::LeftButton);
  Testing::Settle();
  ASSERT_EQ(L->Personel_Q->RecordCount(), 1);
  QTest::mouseClick(L->btnKartiniAc, Qt::LeftButton);
  Testing::Settle();
  ASSERT_TRUE(K_PersonelF);
  EXPECT_EQ(A("BLPERKODU")->AsLargeInt(), 5);
  EXPECT_EQ(AcilacakKayitKodu, 0);
  // "Personel Bul (F5)": the chosen member alone, by his key.
  Calistir(QStringLiteral("UPDATE PERSONEL SET ARAC_KULLANMA=1, DURUMU=1"));
  Testing::WhenModal<TA_PersonelAramaF>([](TA_PersonelAramaF *A) {
    Testing::TypeText(A->EditARAMA, QStringLiteral("Ayşe"));
    QTest::mouseClick(A->BtnFiltrele, Qt::LeftButton);
    QTest::mouseClick(A->BtnTamam, Qt::LeftButton);
  });
  L->activateWindow();
  QTest::mouseClick(L->btnTemizle, Qt::LeftButton);
  QTest::mouseClick(L->btnPersonelBul, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(L->EditBLPERKODU1->Text(), QStringLiteral("6"));
  EXPECT_EQ(L->EditBLPERKODU2->Text(), QStringLiteral("6"));
  ASSERT_EQ(L->Personel_Q->RecordCount(), 1);
  EXPECT_EQ(L->Personel_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsLargeInt(), 6);
}

// The list's other pages and columns: the department as one of the defined names, the
// calculated state columns, an order chosen on "Sıralama" (kept for the next opening
// with the filter's settings), and an own filter field saved earlier, back on "Özel"
// where typing into it filters.
TEST_F(TPersonelTesti, TheListChoosesADepartmentSortsAsChosenAndKeepsItsSettings) {
  Calistir(QStringLiteral("INSERT INTO PERSONEL_DEPARTMAN (BLKODU, DEPARTMAN) VALUES (1, 'Ön Büro')"));
  Calistir(QStringLiteral("INSERT INTO PERSONEL_DEPARTMAN (BLKODU, DEPARTMAN) VALUES (2, 'Kat Hizmetleri')"));
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DEPARTMAN, SICIL_NO, "
                          "DURUMU, ARAC_KULLANMA) VALUES (5, 'AHMET', 'x', 'Ahmet', 'Yılmaz', 'Ön Büro', 'S1', 1, 0)"));
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DEPARTMAN, SICIL_NO, "
                          "DURUMU, ARAC_KULLANMA) VALUES (6, 'AYSE', 'x', 'Ayşe', 'Zorlu', 'Ön Büro', 'S2', 0, 1)"));
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DEPARTMAN, SICIL_NO, "
                          "DURUMU, ARAC_KULLANMA) VALUES (7, 'ZEKI', 'x', 'Zeki', 'Demir', 'Kat Hizmetleri', 'S3', "
                          "1, 1)"));
  ASSERT_TRUE(GirisYap());
  // An own field an earlier session kept for the list.
  const QString AlanDosyasi = gDkZenvaraGenel->IniDizini() + QStringLiteral("FilterCustField.ini");
  {
    TMemIniFile Ini(AlanDosyasi);
    Ini.WriteString(QStringLiteral("TF_PersonelF"), QStringLiteral("DkFiltre_PERSONEL_SICIL_NO"),
                    QStringLiteral("PERSONEL.SICIL_NO"));
    Ini.UpdateFile();
  }
  auto Ac = [] {
    AnaF->YPersonelListesi1->Click();
    Testing::Settle();
    return F_PersonelF;
  };
  auto Satirlar = [](TF_PersonelF *L) {
    QStringList R;
    for (L->Personel_Q->First(); !L->Personel_Q->Eof(); L->Personel_Q->Next())
      R << L->Personel_Q->FieldByName(QStringLiteral("SOYADI"))->AsString();
    return R;
  };
  TF_PersonelF *L = Ac();
  ASSERT_TRUE(L);
  EXPECT_TRUE(L->Kisayollar->Visible() && L->Kisayollar->Enabled());
  EXPECT_TRUE(L->FiltrelemeOzellestir->Visible() && L->FiltrelemeOzellestir->Enabled());
  EXPECT_TRUE(!L->btnOzelEkle->isHidden() && !L->btnOzelSil->isHidden());

  // The department: a blank, then the names in order; one chosen with the keyboard.
  EXPECT_EQ(L->ComboDEPARTMAN->Items().ToStringList(),
            QStringList({QStringLiteral(" "), QStringLiteral("Kat Hizmetleri"), QStringLiteral("Ön Büro")}));
  L->ComboDEPARTMAN->setFocus();
  QTest::keyClick(L->ComboDEPARTMAN, Qt::Key_Down);
  QTest::keyClick(L->ComboDEPARTMAN, Qt::Key_Down);
  ASSERT_EQ(L->ComboDEPARTMAN->Text(), QStringLiteral("Ön Büro"));
  QTest::keyClick(L->ComboDEPARTMAN, Qt::Key_Return);
  Testing::Settle();
  EXPECT_EQ(Satirlar(L), QStringList({QStringLiteral("Yılmaz"), QStringLiteral("Zorlu")}));
  // The calculated state columns.
  ASSERT_TRUE(L->Personel_Q->Locate(QStringLiteral("BLPERKODU"), Variant(qint64(6))));
  EXPECT_FALSE(L->Personel_Q->FieldByName(QStringLiteral("DURUMU_B"))->AsBoolean());
  EXPECT_TRUE(L->Personel_Q->FieldByName(QStringLiteral("ARAC_KULLANMA_B"))->AsBoolean());
  ASSERT_TRUE(L->Personel_Q->Locate(QStringLiteral("BLPERKODU"), Variant(qint64(5))));
  EXPECT_TRUE(L->Personel_Q->FieldByName(QStringLiteral("DURUMU_B"))->AsBoolean());
  EXPECT_FALSE(L->Personel_Q->FieldByName(QStringLiteral("ARAC_KULLANMA_B"))->AsBoolean());

  // "Sıralama": the surname, descending, for every department.
  QTest::mouseClick(L->btnTemizle, Qt::LeftButton);
  ASSERT_TRUE(L->TabSIRA);
  L->PageControl1->SetActivePage(L->TabSIRA);
  auto *Sira = dynamic_cast<TFR_FiltreSiralama *>(L->FindComponent(QStringLiteral("FR_FilterSort1")));
  ASSERT_TRUE(Sira);
  TDkLangComboBox *C1 = Sira->ComboSIRA(0);
  const int Soyadi = C1->FieldList().IndexOf(QStringLiteral("PERSONEL.SOYADI"));
  ASSERT_GT(Soyadi, 0);
  C1->setFocus();
  for (int I = C1->ItemIndex(); I < Soyadi; ++I)
    QTest::keyClick(C1, Qt::Key_Down);
  ASSERT_EQ(C1->GetValue(), QStringLiteral("PERSONEL.SOYADI"));
  QTest::mouseClick(Sira->CheckTERS(0), Qt::LeftButton, {}, QPoint(6, Sira->CheckTERS(0)->height() / 2));
  ASSERT_TRUE(Sira->CheckTERS(0)->Checked());
  QTest::mouseClick(L->btnFiltrele, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Satirlar(L), QStringList({QStringLiteral("Zorlu"), QStringLiteral("Yılmaz"), QStringLiteral("Demir")}));

  // "Özel": the saved own field is there and filters.
  auto *Sicil = dynamic_cast<TDkFiltreEdit *>(L->FindComponent(QStringLiteral("DkFiltre_PERSONEL_SICIL_NO")));
  ASSERT_TRUE(Sicil);
  EXPECT_TRUE(L->SCRL_OZEL->isAncestorOf(Sicil));
  L->PageControl1->SetActivePage(L->TabOzel);
  Testing::Settle();
  Testing::SaveScreenshot(L->grab(), QStringLiteral("PersonelListesiOzel.png"));
  Sicil->setFocus();
  Testing::TypeText(Sicil, QStringLiteral("S3"));
  QTest::keyClick(Sicil, Qt::Key_Return);
  Testing::Settle();
  EXPECT_EQ(Satirlar(L), QStringList({QStringLiteral("Demir")}));
  L->PageControl1->SetActivePage(L->TabSIRA);
  Testing::Settle();
  Testing::SaveScreenshot(L->grab(), QStringLiteral("PersonelListesiSiralama.png"));

  // Closed and opened again: the order and the own field come back.
  QTest::keyClick(L, Qt::Key_Escape);
  Testing::Settle();
  ASSERT_FALSE(F_PersonelF);
  L = Ac();
  ASSERT_TRUE(L);
  Sira = dynamic_cast<TFR_FiltreSiralama *>(L->FindComponent(QStringLiteral("FR_FilterSort1")));
  EXPECT_EQ(Sira->ComboSIRA(0)->GetValue(), QStringLiteral("PERSONEL.SOYADI"));
  EXPECT_TRUE(Sira->CheckTERS(0)->Checked());
  EXPECT_TRUE(L->FindComponent(QStringLiteral("DkFiltre_PERSONEL_SICIL_NO")));
  QTest::mouseClick(L->btnFiltrele, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Satirlar(L), QStringList({QStringLiteral("Zorlu"), QStringLiteral("Yılmaz"), QStringLiteral("Demir")}));
  L->Personel_Q->First();
  Testing::SaveScreenshot(L->grab(), QStringLiteral("PersonelListesi.png"));
  L->DBGrid1->horizontalScrollBar()->setValue(L->DBGrid1->horizontalScrollBar()->maximum());
  Testing::Settle();
  Testing::SaveScreenshot(L->grab(), QStringLiteral("PersonelListesiDurum.png"));

  // "Sil" removes the own field, for good; "Ekle" offers it again.
  L->PageControl1->SetActivePage(L->TabOzel);
  Testing::Settle();
  QStringList Sunulan;
  Testing::WhenModal<TK_PGFFiltreOzelKriterF>([&](TK_PGFFiltreOzelKriterF *F) {
    Sunulan = F->Alanlar();
    QTest::mouseClick(F->DkWinButton1, Qt::LeftButton);
  });
  QTest::mouseClick(L->btnOzelSil, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(Sunulan.size(), 1);
  EXPECT_FALSE(L->FindComponent(QStringLiteral("DkFiltre_PERSONEL_SICIL_NO")));
  Testing::WhenModal<TK_PGFFiltreOzelKriterF>([&](TK_PGFFiltreOzelKriterF *F) {
    Sunulan = F->Alanlar();
    F->Close();
  });
  QTest::mouseClick(L->btnOzelEkle, Qt::LeftButton);
  Testing::Settle();
  EXPECT_TRUE(Sunulan.contains(QStringLiteral("Sicil No")) || Sunulan.contains(QStringLiteral("PERSONEL.SICIL_NO")))
      << Sunulan.join(QLatin1Char('|')).toStdString();
  QTest::keyClick(L, Qt::Key_Escape);
  Testing::Settle();
  L = Ac();
  ASSERT_TRUE(L);
  EXPECT_FALSE(L->FindComponent(QStringLiteral("DkFiltre_PERSONEL_SICIL_NO")));
}

// A stored list with REZEKLE alone shows its ancestors marked too; a tick marks the
// ancestors, an untick everything below; saving stores the marks in catalogue order, each
// with its CR LF, and the agenda names joined without a trailing one.
TEST_F(TPersonelTesti, TheTreeShowsAStoredListWithItsAncestorsAndSavesTheMarksInCatalogueOrder) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("x"), {QStringLiteral("REZEKLE")});
  Calistir(QStringLiteral("UPDATE PERSONEL_YETKI SET AJANDAYETKI=? WHERE BLPERSONELKODU=5"),
           {QStringLiteral("Ali Kaya\r\nVeli Can")});
  ASSERT_TRUE(GirisYap());
  bool Goruldu = false;
  EditordeCalis([&](TK_PersonelYetkiF *F) {
    Goruldu = true;
    EXPECT_EQ(F->Anahtarlar().size(), 116);
    EXPECT_EQ(F->ComboPersonel->currentText(), QStringLiteral("Ahmet Yılmaz(SİCİL NO YOK)"));
    EXPECT_EQ(F->LabelBaslik->Caption(), QStringLiteral("<Ahmet Yılmaz> adlı kullanıcının"));
    EXPECT_EQ(Isaretliler(F), (QStringList{QStringLiteral("MISAFIRA"), QStringLiteral("REZERVASYON"),
                                          QStringLiteral("REZGORME"), QStringLiteral("REZEKLE")}));
    EXPECT_FALSE(F->btnKaydet->isVisible());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("PersonelYetkileri.png"));
    // A tick on LOGSILME marks LOGGORME and GENEL_YETKILER.
    Bosluk(F, QStringLiteral("LOGSILME"));
    EXPECT_TRUE(F->Isaretli(QStringLiteral("LOGGORME")));
    EXPECT_TRUE(F->Isaretli(QStringLiteral("GENEL_YETKILER")));
    EXPECT_TRUE(F->btnKaydet->isVisible());
    Mesajlar.clear();
    QTest::mouseClick(F->btnKaydet, Qt::LeftButton);
    EXPECT_FALSE(F->btnKaydet->isVisible());
    // The clerk is told that the rights stand.
    EXPECT_EQ(Mesajlar, QStringList{QStringLiteral("Yetkiler kaydedildi.")});
    EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU=5"))),
              QStringLiteral("MISAFIRA\r\nGENEL_YETKILER\r\nLOGGORME\r\nLOGSILME\r\nREZERVASYON\r\nREZGORME\r\n"
                             "REZEKLE\r\n"));
    EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT AJANDAYETKI FROM PERSONEL_YETKI WHERE BLPERSONELKODU=5"))),
              QStringLiteral("Ali Kaya\r\nVeli Can"));
    // An untick on REZERVASYON clears everything below it.
    Bosluk(F, QStringLiteral("RKONTROLGORME"));
    Bosluk(F, QStringLiteral("REZERVASYON"));
    EXPECT_EQ(Isaretliler(F), (QStringList{QStringLiteral("MISAFIRA"), QStringLiteral("GENEL_YETKILER"),
                                          QStringLiteral("LOGGORME"), QStringLiteral("LOGSILME")}));
    // Closing with unsaved marks asks; "No" closes without saving.
    Cevap = IDNO;
    F->Close();
  });
  EXPECT_TRUE(Goruldu);
  EXPECT_FALSE(K_PersonelYetkiF);
  EXPECT_EQ(Sorular.size(), 1);
  EXPECT_TRUE(VarToStr(Oku(QStringLiteral("SELECT YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU=5")))
                  .contains(QStringLiteral("REZEKLE")));
}

// A staff member without a rights row shows an empty tree and gets a row at the first
// save; "Tüm Silme Yetkilerini Ver" of the quick panel marks every delete right with its
// ancestors.
TEST_F(TPersonelTesti, TheQuickPanelGivesEveryDeleteRightAndTheFirstSaveMakesTheRow) {
  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU, SICIL_NO) "
                          "VALUES (6, 'AYSE', 'x', 'Ayşe', 'Kaya', 1, '42')"));
  ASSERT_TRUE(GirisYap());
  EditordeCalis([&](TK_PersonelYetkiF *F) {
    EXPECT_EQ(F->ComboPersonel->currentText(), QStringLiteral("Ayşe Kaya(42)"));
    EXPECT_TRUE(Isaretliler(F).isEmpty());
    Testing::WhenModal<TForm>([F](TForm *P) {
      QTest::mouseClick(F->btnSilmeVer, Qt::LeftButton);
      P->SetModalResult(mrOk);
    });
    QTest::keyClick(F->TreeYetki, Qt::Key_F7);
    Testing::Settle();
    const QStringList M = Isaretliler(F);
    for (const char *K : {"LOGSILME", "REZSILME", "CARIRESIMSILME", "ALTGRUPSILME", "SIKAYETSILME", "LOGGORME",
                          "GENEL_YETKILER", "REZGORME", "REZERVASYON", "CARIGORME", "CARIGRUPGORME",
                          "MUSTAHSILMUSTERIMENU", "MISAFIRA"})
      EXPECT_TRUE(M.contains(QString::fromLatin1(K))) << K;
    for (const QString &K : M) {
      bool Yolda = K.contains(QStringLiteral("SIL"));
      for (const QString &L : M)
        Yolda = Yolda || (L.contains(QStringLiteral("SIL")) && F->Dugum(L) && F->Dugum(K) &&
                          [&] {
                            for (TTreeNode *N = F->Dugum(L)->Parent(); N; N = N->Parent())
                              if (N == F->Dugum(K))
                                return true;
                            return false;
                          }());
      EXPECT_TRUE(Yolda) << K.toStdString();
    }
    QTest::keyClick(F->TreeYetki, Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM PERSONEL_YETKI WHERE BLPERSONELKODU=6")).toInt(), 1);
    EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU=6"))),
              F->IsaretleriTopla());
  });
}

// A staff member with the administrator right: he is not in the list, cannot pick himself,
// cannot copy from the member he edits; with nobody else the editor says so and closes.
TEST_F(TPersonelTesti, NobodyEditsHisOwnRights) {
  Personel(5, QStringLiteral("AHMET"), QStringLiteral("a1"), {QStringLiteral("MISAFIRA_ADMIN")});
  ASSERT_TRUE(GirisYap(QStringLiteral("ahmet"), QStringLiteral("a1")));
  ASSERT_TRUE(AnaF->YPersonelYetkileri1->Visible());
  AnaF->YPersonelYetkileri1->Click();
  Testing::Settle();
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Yetkilendirme yapılacak personel kaydı bulunamadı.")));
  EXPECT_FALSE(K_PersonelYetkiF);

  Calistir(QStringLiteral("INSERT INTO PERSONEL (BLPERKODU, USERNAME, USERPWD, ADI, SOYADI, DURUMU, ARAC_KULLANMA) "
                          "VALUES (6, 'AYSE', 'x', 'Ayşe', 'Kaya', 1, 1)"));
  Mesajlar.clear();
  EditordeCalis([&](TK_PersonelYetkiF *F) {
    ASSERT_EQ(F->ComboPersonel->count(), 1);
    EXPECT_EQ(F->ComboPersonel->itemData(0).toLongLong(), 6);
    SecilenBlKodu = 5;
    QTest::keyClick(F->TreeYetki, Qt::Key_F5);
    EXPECT_EQ(SonMesaj(), QStringLiteral("Personel Kendini Yetkilendiremez !"));
    EXPECT_EQ(F->ComboPersonel->currentData().toLongLong(), 6);
    EXPECT_EQ(SecilenBlKodu, 0);
    // Copying from the member shown.
    Testing::WhenModal<TA_PersonelAramaF>([](TA_PersonelAramaF *A) {
      Testing::TypeText(A->EditARAMA, QStringLiteral("Ayşe"));
      QTest::mouseClick(A->BtnFiltrele, Qt::LeftButton);
      QTest::mouseClick(A->BtnTamam, Qt::LeftButton);
    });
    QTest::mouseClick(F->btnBaskasindanKopyala, Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(SonMesaj(), QStringLiteral("Personelin kendi yetkileri kopyalanamaz. Başka bir personel seçiniz."));
  });
}

// From end to end: the administrator makes AHMET on the card and gives him only
// "Rezervasyon Kontrol"; signed in as AHMET (his password as lower case), he sees that
// item and neither "Oda Kayıt" nor "Personel".
TEST_F(TPersonelTesti, AStaffMemberMadeOnTheCardSeesOnlyWhatTheEditorGaveHim) {
  ASSERT_TRUE(GirisYap());
  TK_PersonelF *K = KartAc();
  ASSERT_TRUE(K);
  ASSERT_TRUE(YeniPersonel(QStringLiteral("Ahmet"), QStringLiteral("Yılmaz"), QStringLiteral("ahmet"),
                           QStringLiteral("Ahmet1")))
      << SonMesaj().toStdString();
  const qint64 Kod = A("BLPERKODU")->AsLargeInt();
  Testing::WhenModal<TK_PersonelYetkiF>([&](TK_PersonelYetkiF *F) {
    EXPECT_EQ(F->ComboPersonel->currentData().toLongLong(), Kod);
    Bosluk(F, QStringLiteral("RKONTROLGORME"));
    QTest::mouseClick(F->btnKaydet, Qt::LeftButton);
    QTest::mouseClick(F->btnKapat, Qt::LeftButton);
  });
  QTest::mouseClick(K->btnYetkilendirme, Qt::LeftButton);
  Testing::Settle();
  EXPECT_EQ(VarToStr(Oku(QStringLiteral("SELECT YETKILER FROM PERSONEL_YETKI WHERE BLPERSONELKODU=?"), {Kod})),
            QStringLiteral("MISAFIRA\r\nREZERVASYON\r\nRKONTROLGORME\r\n"));
  K->Close();
  Testing::Settle();

  // Log off; the typed capitals are refused, the lower-case password signs in. (Every
  // message is only recorded from here on.)
  gDkZenvaraGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType, const QString &AText, int &) {
    Mesajlar << AText;
    AAccept = true;
  };
  Mesajlar.clear();
  bool BuyukReddedildi = false, Girdi = false;
  Giris.Eylem = [&](TALK_PasswordF *F) {
    Giris.Eylem = nullptr;
    auto Dene = [F](const QString &APass) {
      F->EditUser->SetText(QStringLiteral("AHMET"));
      F->EditPass->SetText(APass);
      try {
        F->BtnTamamClick();
      } catch (...) {
        Application->HandleException(F);
      }
      return F->ModalResult() == mrOk;
    };
    BuyukReddedildi = !Dene(QStringLiteral("Ahmet1"));
    Girdi = Dene(QStringLiteral("ahmet1"));
    if (!Girdi)
      AnaF->DkKPassword1->Close();
  };
  AnaF->YOturumuKapat1->Click();
  Testing::Settle();
  EXPECT_TRUE(BuyukReddedildi);
  EXPECT_TRUE(Mesajlar.contains(QStringLiteral("Kullanıcı adınızı ve şifrenizi kontrol edin.")));
  ASSERT_TRUE(Girdi);
  EXPECT_EQ(gDkZenvaraGenel->PersonelBlKodu, QString::number(Kod));
  EXPECT_TRUE(AnaF->YRezervasyon1->Visible());
  EXPECT_TRUE(AnaF->YRezervasyonKontrolRaporu1->Visible());
  EXPECT_FALSE(AnaF->YOdaKayit1->Visible());
  EXPECT_FALSE(AnaF->YPersonel1->Visible());
}

} // namespace
