// Taking a row in the search dialogs: Enter after typing, the button and the double click,
// the black-list and risky-account questions, what each dialog hands back, "Vazgec" in the
// modal use, typing with and without "Otomatik Filtre", the keys, the show steps and the
// per-user storage of the choices.
#include "misafira/frontoffice/tests/AramaDialogTesti.h"

#include "platform/vcl/Application.h"
#include "testing/ModalWindow.h"

using namespace AramaDialog;

namespace {

class AramaDialogSecim : public TAramaDialogTesti {
protected:
  // Two staff, accounts and guests with stays whose names share "Ka".
  void IkiserSatir() {
    // "Ka" fits both Kaan and Kamil, while "Kam", "Yurt" or "Demir" fits one of them, so the
    // length of the text decides between one match and two. The two accounts belong to one bank
    // and are told apart by number: "TR3" fits both, "TR32" only account 32.
    Personel(1, QStringLiteral("Kaan"), QStringLiteral("Yurt"), QStringLiteral("KAAN"), QString(), 1, 1);
    Personel(2, QStringLiteral("Kamil"), QStringLiteral("Demir"), QStringLiteral("KAMIL"), QString(), 1, 1);
    Cari(1, QStringLiteral("C1"), QStringLiteral("Kaan"), QStringLiteral("Yurt"), QStringLiteral("Yurt Ltd"));
    Cari(2, QStringLiteral("C2"), QStringLiteral("Kamil"), QStringLiteral("Demir"), QStringLiteral("Demir AŞ"));
    Musteri(1, QStringLiteral("Kaan"), QStringLiteral("Yurt"));
    Musteri(2, QStringLiteral("Kamil"), QStringLiteral("Demir"));
    Rezervasyon(11, 1, 21);
    Rezervasyon(12, 2, 22);
    Acenta(1, QStringLiteral("KA"), QStringLiteral("Kaan Tur"), QString(), QString());
    Acenta(2, QStringLiteral("KM"), QStringLiteral("Kamil Tur"), QString(), QString());
    Banka(1, QStringLiteral("Kaan Bank"), QStringLiteral("Merkez"));
    Hesap(31, 1, QStringLiteral("Ana"), QStringLiteral("TR31"), QStringLiteral("0"));
    Hesap(32, 1, QStringLiteral("Yan"), QStringLiteral("TR32"), QStringLiteral("1"));
  }
};

TEST_F(AramaDialogSecim, EnterAfterTypingTakesTheOnlyMatchAndOtherwiseOnlyFilters) {
  IkiserSatir();
  // A case names what Enter has to do after the typing. "Kam" leaves only Kamil, so the staff
  // dialog closes with key 2. "Ka" leaves two rows, so nothing is taken and both stay listed. "Zz"
  // leaves none, and the dialog stays open with an empty list.
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Anahtar, *Metin;
    int Alinan; // 0: the dialog stays
    int Satir;  // rows listed when it stays
  } const Durumlar[] = {
      {"personel tek", Yapici<TA_PersonelAramaF>(), "BLPERKODU", "Kam", 2, 0},
      {"personel iki", Yapici<TA_PersonelAramaF>(), "BLPERKODU", "Ka", 0, 2},
      {"personel yok", Yapici<TA_PersonelAramaF>(), "BLPERKODU", "Zz", 0, 0},
      {"cari tek", Yapici<TA_CariAraF>(), "BLKODU", "Yurt", 1, 0},
      {"cari iki", Yapici<TA_CariAraF>(), "BLKODU", "Ka", 0, 2},
      {"rezervasyon tek", Yapici<TA_RezAraF>(), "BLRZKODU", "Demir", 12, 0},
      {"rezervasyon iki", Yapici<TA_RezAraF>(), "BLRZKODU", "Ka", 0, 2},
      {"banka tek", Yapici<TA_BankaAramaF>(), "BLKODUH", "TR32", 32, 0},
      {"banka iki", Yapici<TA_BankaAramaF>(), "BLKODUH", "TR3", 0, 2},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // Cleared by hand for each case because the bank dialog does not reset the choice when it is
    // shown. A key left from the case before would otherwise look like a row taken.
    SecilenBlKodu = 0;
    // A guarded pointer, because taking a row frees most of these dialogs. It turns null by itself
    // when that happens, while a plain pointer would be left dangling for the checks below.
    QPointer<TA_AramaBaseF> F = Goster(D.Yapici);
    Kriter(F, QStringLiteral("Hepsi"));
    // Without "Otomatik Filtre" the typing leaves the list as it was until Enter.
    F->CheckOTOFILTRE->SetChecked(false);
    Yaz(F, QString::fromUtf8(D.Metin));
    // EnterIlk notes that the text has changed since the list was last filtered. It makes the
    // first Enter filter instead of taking whatever row happens to be current, and the filtering
    // sets it back to false.
    EXPECT_TRUE(F->EnterIlk);
    Enter(F);
    Testing::Settle();
    if (D.Alinan) {
      EXPECT_EQ(static_cast<int>(SecilenBlKodu), D.Alinan);
      // Only the bank dialog is still there at this point, closed but not freed. For the others
      // the pointer is null and there is nothing to look at.
      if (F) {
        EXPECT_FALSE(F->isVisible());
      }
    } else {
      ASSERT_TRUE(F);
      EXPECT_TRUE(F->isVisible());
      EXPECT_EQ(SecilenBlKodu, 0);
      EXPECT_EQ(F->Arama_Q->RecordCount(), D.Satir);
      EXPECT_FALSE(F->EnterIlk);
      // A second Enter, with the list filtered, takes the current row.
      if (D.Satir > 0) {
        // The key is read before the second Enter, since taking the row may free the dialog along
        // with its query.
        const int Ilk = F->Arama_Q->FieldByName(QString::fromLatin1(D.Anahtar))->AsInteger();
        Enter(F);
        Testing::Settle();
        EXPECT_EQ(static_cast<int>(SecilenBlKodu), Ilk);
      }
    }
  }
}

TEST_F(AramaDialogSecim, EnterWithTheGridFocusedOrWithoutTypingTakesTheCurrentRow) {
  IkiserSatir();
  // Staff: the text typed but not filtered; the grid has the focus: its current row.
  auto *P = Goster<TA_PersonelAramaF>();
  Yaz(P, QStringLiteral("Kam"));
  P->DKRXDBGrid1->setFocus();
  QTest::keyClick(P->DKRXDBGrid1, Qt::Key_Down);
  // Reaching key 2 proves that both staff are still listed, so the typed "Kam" has not filtered
  // anything. Going back to the first row then makes the two outcomes differ: taking the current
  // row gives 1, filtering by "Kam" first could only give 2.
  ASSERT_EQ(P->Arama_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsInteger(), 2);
  P->Arama_Q->First();
  QTest::keyClick(P->DKRXDBGrid1, Qt::Key_Return);
  Testing::Settle();
  EXPECT_EQ(SecilenBlKodu, 1);

  // The agency and the guest take the current row whatever was typed; the bank with nothing
  // typed and rows listed does so too.
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Metin;
    int Alinan;
  } const Durumlar[] = {
      {"acenta", Yapici<TA_AcentaAraF>(), "Kamil", 2},
      {"acenta yazmadan", Yapici<TA_AcentaAraF>(), "", 1},
      {"musteri", Yapici<TA_MusteriAraF>(), "Kamil", 2},
      {"musteri iki", Yapici<TA_MusteriAraF>(), "Ka", 1},
      {"cari otomatik", Yapici<TA_CariAraF>(), "Ka", 1}, // filtered while typed: Enter takes
      {"banka yazmadan", Yapici<TA_BankaAramaF>(), "", 31},
  };
  // The expected key shows which row was current. "Kamil" narrows the agencies and the guests to
  // row 2, "Ka" leaves both rows and the first one is taken, and an empty text takes the first row
  // of the full list, which for the bank is account 31.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    SecilenBlKodu = 0;
    TA_AramaBaseF *F = Goster(D.Yapici);
    Yaz(F, QString::fromUtf8(D.Metin));
    Enter(F);
    Testing::Settle();
    EXPECT_EQ(static_cast<int>(SecilenBlKodu), D.Alinan);
  }
}

TEST_F(AramaDialogSecim, TheBankWithNothingListedFiltersOnEnter) {
  auto *F = Goster<TA_BankaAramaF>();
  ASSERT_TRUE(F->Arama_Q->IsEmpty());
  // Put in after the dialog has been shown with an empty list, so account 31 can only appear if
  // Enter really runs the query again.
  Banka(1, QStringLiteral("Ziraat"), QStringLiteral("Merkez"));
  Hesap(31, 1, QStringLiteral("Ana"), QStringLiteral("TR31"), QStringLiteral("0"));
  Enter(F); // nothing typed and no rows: the list is read again
  EXPECT_TRUE(F->isVisible());
  EXPECT_EQ(Sutun(F, "BLKODUH"), QStringList{QStringLiteral("31")});
  EXPECT_EQ(SecilenBlKodu, 0);
  Enter(F);
  EXPECT_EQ(SecilenBlKodu, 31);
  // Closing does not free it: the caller reads the row it stands on.
  Testing::Settle();
  ASSERT_FALSE(F->isVisible());
  QString Metin;
  F->EditDegerAktar(Metin);
  EXPECT_EQ(Metin, QStringLiteral("Ziraat - Ana"));
}

TEST_F(AramaDialogSecim, ABlackListedGuestAsksAndNoKeepsTheDialogOpen) {
  Musteri(1, QStringLiteral("Temiz"), QStringLiteral("Misafir"));
  Musteri(2, QStringLiteral("Riza"), QStringLiteral("Kaçak"), QString(), 0, 1, QStringLiteral("Borcunu ödemeden gitti"));
  // The question is compared whole, line breaks included, so a change to its wording or to the
  // place of the black-list reason has to be made here too.
  const QString Soru = QStringLiteral("Bu müşteri kara listeye alınmış.\r\n\r\nAçıklama :\r\nBorcunu ödemeden gitti"
                                      "\r\n\r\nDevam etmek istiyor musunuz?");
  struct {
    int Cevap;
    bool Alinir;
  } const Durumlar[] = {{mrNo, false}, {mrYes, true}};
  // Cevap is the answer given to the dialog's question, and Sorular collects the questions asked.
  // Both are set anew for each case, because the check below expects exactly one question.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cevap);
    Sorular.clear();
    SecilenBlKodu = 0;
    // A marker value: after "No" it must still be there, which shows that the dialog asks before
    // it writes the name or the key. After "Yes" it has to give way to "Riza Kaçak".
    SecilenAdSoyad = QStringLiteral("önceki");
    Cevap = D.Cevap;
    QPointer<TA_MusteriAraF> F = Goster<TA_MusteriAraF>();
    ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 2));
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(Sorular, QStringList{Soru});
    if (D.Alinir) {
      EXPECT_EQ(SecilenBlKodu, 2);
      EXPECT_EQ(SecilenAdSoyad, QStringLiteral("Riza Kaçak"));
      EXPECT_TRUE(!F || !F->isVisible());
    } else {
      ASSERT_TRUE(F);
      EXPECT_TRUE(F->isVisible());
      EXPECT_EQ(SecilenBlKodu, 0);
      EXPECT_EQ(SecilenAdSoyad, QStringLiteral("önceki"));
      EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsInteger(), 2);
      Resim(F, QStringLiteral("AramaDialog_MusteriKaraListe"));
      // A guest not on the list is taken without a question.
      Sorular.clear();
      // The dialog that stayed open after "No" must still work, so the same one is used to take
      // the other guest. Guest 1 is not black-listed and goes through with no question.
      ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 1));
      QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
      EXPECT_TRUE(Sorular.isEmpty());
      EXPECT_EQ(SecilenBlKodu, 1);
      EXPECT_EQ(SecilenAdSoyad, QStringLiteral("Temiz Misafir"));
    }
  }
}

TEST_F(AramaDialogSecim, ARiskyAccountAsksAndNoKeepsTheDialogOpen) {
  Cari(1, QStringLiteral("C1"), QStringLiteral("Güvenli"), QStringLiteral("Cari"), QStringLiteral("Güvenli Ltd"));
  Cari(2, QStringLiteral("C2"), QStringLiteral("Veli"), QStringLiteral("Kara"), QStringLiteral("Kara İnşaat"), 1,
       QStringLiteral("Karşılıksız çek"));
  const QString Soru = QStringLiteral("\"Veli Kara\" Riskli Cariler arasında !\r\n\r\n\"Risk Notu :Karşılıksız çek\""
                                      "\r\n\r\nDevam etmek istiyor musunuz?");
  struct {
    int Cevap;
    bool Alinir;
  } const Durumlar[] = {{mrNo, false}, {mrYes, true}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Cevap);
    Sorular.clear();
    SecilenBlKodu = 0;
    SecilenUnvan = QStringLiteral("önceki");
    Cevap = D.Cevap;
    QPointer<TA_CariAraF> F = Goster<TA_CariAraF>();
    ASSERT_TRUE(F->Arama_Q->Locate(QStringLiteral("BLKODU"), 2));
    // The double click on the row takes it as the button does.
    const QRect Hucre = F->DKRXDBGrid1->visualRect(F->DKRXDBGrid1->model()->index(1, 1));
    // The click goes to the grid's viewport, because visualRect gives its rectangle in viewport
    // coordinates and an item view takes its mouse events there. Row and column count from zero,
    // so index(1, 1) is the second row, where account 2 is expected.
    QTest::mouseDClick(F->DKRXDBGrid1->viewport(), Qt::LeftButton, {}, Hucre.center());
    Testing::Settle();
    EXPECT_EQ(Sorular, QStringList{Soru});
    if (D.Alinir) {
      EXPECT_EQ(SecilenBlKodu, 2);
      EXPECT_EQ(SecilenAdSoyad, QStringLiteral("Veli Kara"));
      EXPECT_EQ(SecilenUnvan, QStringLiteral("Kara İnşaat"));
    } else {
      ASSERT_TRUE(F);
      EXPECT_TRUE(F->isVisible());
      EXPECT_EQ(SecilenBlKodu, 0);
      // The trade title is a separate global from the name, so it needs its own marker. After "No"
      // neither the key nor the title may have been written.
      EXPECT_EQ(SecilenUnvan, QStringLiteral("önceki"));
      EXPECT_EQ(F->Arama_Q->FieldByName(QStringLiteral("BLKODU"))->AsInteger(), 2);
    }
  }
}

TEST_F(AramaDialogSecim, EachDialogHandsItsRowBack) {
  IkiserSatir();
  struct {
    const char *Ad;
    TYapici Yapici;
    const char *Metin;
    int Anahtar;
    const char *AdSoyad, *Unvan; // nullptr: left as it was
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), "Kamil", 2, nullptr, nullptr},
      {"cari", Yapici<TA_CariAraF>(), "Kamil", 2, "Kamil Demir", "Demir AŞ"},
      {"banka", Yapici<TA_BankaAramaF>(), "TR31", 31, nullptr, nullptr},
      {"acenta", Yapici<TA_AcentaAraF>(), "Kamil", 2, nullptr, nullptr},
      {"musteri", Yapici<TA_MusteriAraF>(), "Kamil", 2, "Kamil Demir", nullptr},
      {"rezervasyon", Yapici<TA_RezAraF>(), "Kamil", 12, nullptr, nullptr},
  };
  // The same two markers go in before every dialog, so a dialog that writes a global it should
  // leave alone is caught. The account dialog replaces both, the guest dialog only the name, and
  // the others neither.
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    SecilenBlKodu = 0;
    SecilenAdSoyad = QStringLiteral("önceki");
    SecilenUnvan = QStringLiteral("önceki");
    QPointer<TA_AramaBaseF> F = Goster(D.Yapici);
    Kriter(F, QStringLiteral("Hepsi"));
    F->EditARAMA->SetText(QString::fromUtf8(D.Metin));
    F->Filtrele();
    // With exactly one row listed the button can take no other. For "Kamil" the reservation dialog
    // then gives 12, the key of the stay, and not the guest's key 2.
    ASSERT_EQ(F->Arama_Q->RecordCount(), 1);
    Resim(F, QStringLiteral("AramaDialog_Secim_") + QString::fromLatin1(D.Ad));
    QTest::mouseClick(F->BtnTamam, Qt::LeftButton);
    Testing::Settle();
    EXPECT_EQ(static_cast<int>(SecilenBlKodu), D.Anahtar);
    EXPECT_EQ(SecilenAdSoyad, D.AdSoyad ? QString::fromUtf8(D.AdSoyad) : QStringLiteral("önceki"));
    EXPECT_EQ(SecilenUnvan, D.Unvan ? QString::fromUtf8(D.Unvan) : QStringLiteral("önceki"));
    // Every dialog but the bank's frees itself when it closes.
    if (dynamic_cast<TA_BankaAramaF *>(F.data()))
      EXPECT_FALSE(F->isVisible());
    else
      EXPECT_TRUE(F.isNull());
  }
  // With no row there is nothing to take: the dialog stays.
  auto *Bos = Goster<TA_PersonelAramaF>();
  Bos->EditARAMA->SetText(QStringLiteral("kimse yok"));
  Bos->Filtrele();
  // Set after the show and not before it, because showing the staff dialog resets the choice to 0.
  // The 5 has to survive the click on the button.
  SecilenBlKodu = 5;
  QTest::mouseClick(Bos->BtnTamam, Qt::LeftButton);
  EXPECT_TRUE(Bos->isVisible());
  EXPECT_EQ(SecilenBlKodu, 5);
}

TEST_F(AramaDialogSecim, VazgecInTheModalUseLeavesWhatTheShowLeft) {
  IkiserSatir();
  // The parameter is a reference to the global pointer itself, so the open-form routine can fill
  // it and the lambda can check that it is null again afterwards. Being generic, it serves all the
  // dialog types.
  auto Modal = [](auto *&AForm) {
    // Esc on the shown dialog.
    Testing::TModalDriver Surucu([](QWidget *W) {
      auto *F = dynamic_cast<TA_AramaBaseF *>(W);
      if (!F)
        return false;
      QTest::keyClick(F->EditARAMA, Qt::Key_Escape);
      return true;
    });
    const int Sonuc = Genel::FormAcModal(AForm, true);
    EXPECT_TRUE(Surucu.Acted);
    EXPECT_FALSE(Surucu.TimedOut);
    EXPECT_EQ(AForm, nullptr);
    return Sonuc;
  };
  // Kalan shows the difference a caller has to know: the staff, account and reservation dialogs
  // reset the key when shown, so 77 becomes 0, while the other three leave 77 in place. Only the
  // result mrCancel tells in every case that nothing was chosen.
  struct {
    const char *Ad;
    std::function<int()> Ac;
    int Kalan; // SecilenBlKodu afterwards
  } const Durumlar[] = {
      {"personel", [&] { return Modal(A_PersonelAramaF); }, 0},
      {"cari", [&] { return Modal(A_CariAraF); }, 0},
      {"rezervasyon", [&] { return Modal(A_RezAraF); }, 0},
      {"banka", [&] { return Modal(A_BankaAramaF); }, 77},
      {"acenta", [&] { return Modal(A_AcentaAraF); }, 77},
      {"musteri", [&] { return Modal(A_MusteriAraF); }, 77},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    SecilenBlKodu = 77;
    EXPECT_EQ(D.Ac(), mrCancel);
    EXPECT_EQ(static_cast<int>(SecilenBlKodu), D.Kalan);
    Testing::Settle();
  }

  // Taken in the modal use: OK and the key.
  Testing::TModalDriver Surucu([](QWidget *W) {
    auto *F = dynamic_cast<TA_PersonelAramaF *>(W);
    // The callback waits for an open query before it types. The staff list does not follow the
    // typing, so it is Enter that filters by "Kaan", finds the single match and closes the dialog
    // with key 1.
    if (!F || !F->Arama_Q->Active())
      return false;
    QTest::keyClicks(F->EditARAMA, QStringLiteral("Kaan"));
    QTest::keyClick(F->EditARAMA, Qt::Key_Return);
    return true;
  });
  EXPECT_EQ(Genel::FormAcModal(A_PersonelAramaF, true), mrOk);
  EXPECT_EQ(SecilenBlKodu, 1);
  EXPECT_EQ(A_PersonelAramaF, nullptr);
}

TEST_F(AramaDialogSecim, TypingFollowsEachDialogsRule) {
  IkiserSatir();
  // Staff and bank do not filter while typing even with "Otomatik Filtre" on, and they note the
  // text as unfiltered. The agency dialog with the box off neither filters nor notes it, so there
  // EnterIlk stays false.
  struct {
    const char *Ad;
    TYapici Yapici;
    bool Otomatik;
    bool Filtreler;   // the typed text reaches the query
    bool EnterIlk;    // noted as not filtered
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), true, false, true},
      {"banka", Yapici<TA_BankaAramaF>(), true, false, true},
      {"cari", Yapici<TA_CariAraF>(), true, true, false},
      {"cari elle", Yapici<TA_CariAraF>(), false, false, true},
      {"rezervasyon", Yapici<TA_RezAraF>(), true, true, false},
      {"rezervasyon elle", Yapici<TA_RezAraF>(), false, false, true},
      {"acenta", Yapici<TA_AcentaAraF>(), true, true, false},
      {"acenta elle", Yapici<TA_AcentaAraF>(), false, false, false},
      {"musteri", Yapici<TA_MusteriAraF>(), true, true, false},
      {"musteri elle", Yapici<TA_MusteriAraF>(), false, false, true},
  };
  const QString Metin = QStringLiteral("Kaan");
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    TA_AramaBaseF *F = Goster(D.Yapici);
    Kriter(F, QStringLiteral("Hepsi"));
    F->CheckOTOFILTRE->SetChecked(D.Otomatik);
    Yaz(F, Metin);
    // The guest's list follows the text within the typing interval.
    auto Filtrelendi = [F, &Metin] {
      // The ARAMA parameter exists only while the statement has a text condition, so it may be
      // missing here. The text counts as filtered once the parameter holds "%Kaan%".
      TParam *P = F->Arama_Q->FindParam(QStringLiteral("ARAMA"));
      return P && P->AsString() == QLatin1Char('%') + Metin + QLatin1Char('%');
    };
    if (D.Filtreler)
      EXPECT_TRUE(Testing::WaitFor(Filtrelendi));
    else {
      // A condition that never holds makes the wait run its full length, so a filtering that
      // started late would still be caught by the check after it.
      Testing::WaitFor([] { return false; }, 150);
      EXPECT_FALSE(Filtrelendi());
    }
    EXPECT_EQ(F->EnterIlk, D.EnterIlk);
    // "Temizle" (F3) empties the text; "Filtrele" (F2) lists everything again.
    QTest::keyClick(F->EditARAMA, Qt::Key_F3);
    EXPECT_EQ(F->EditARAMA->Text(), QString());
    QTest::keyClick(F->EditARAMA, Qt::Key_F2);
    EXPECT_FALSE(F->EnterIlk);
    EXPECT_EQ(F->Arama_Q->FindParam(QStringLiteral("ARAMA")), nullptr);
  }
}

TEST_F(AramaDialogSecim, UpAndDownInTheSearchEditMoveInTheResults) {
  IkiserSatir();
  auto *F = Goster<TA_PersonelAramaF>();
  auto Kod = [F] { return F->Arama_Q->FieldByName(QStringLiteral("BLPERKODU"))->AsInteger(); };
  ASSERT_EQ(Kod(), 1);
  QTest::keyClick(F->EditARAMA, Qt::Key_Down);
  EXPECT_EQ(Kod(), 2);
  EXPECT_TRUE(F->EditARAMA->hasFocus());
  // Down on the last row stays there: the movement does not wrap round to the first one. The focus
  // stays in the edit meanwhile, so typing can go on.
  QTest::keyClick(F->EditARAMA, Qt::Key_Down);
  EXPECT_EQ(Kod(), 2);
  QTest::keyClick(F->EditARAMA, Qt::Key_Up);
  EXPECT_EQ(Kod(), 1);
  // Esc closes without a choice.
  QPointer<TA_PersonelAramaF> P(F);
  QTest::keyClick(F->EditARAMA, Qt::Key_Escape);
  Testing::Settle();
  EXPECT_TRUE(P.isNull());
  EXPECT_EQ(SecilenBlKodu, 0);
}

TEST_F(AramaDialogSecim, ShowingSetsTheCaptionEmptiesTheTextAndClearsTheChoiceByDialog) {
  IkiserSatir();
  TForm Ana;
  Ana.SetCaption(QStringLiteral("Misafira - Otel"));
  // The form is a local of this test, so the application has to let go of it at the end. Otherwise
  // its main form pointer would outlive the form.
  Application->SetMainForm(&Ana);
  struct {
    const char *Ad;
    TYapici Yapici;
    bool Baslik, Bosaltir, Sifirlar;
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), true, true, true},
      {"cari", Yapici<TA_CariAraF>(), false, false, true},
      {"banka", Yapici<TA_BankaAramaF>(), false, true, false},
      {"acenta", Yapici<TA_AcentaAraF>(), true, false, false},
      {"musteri", Yapici<TA_MusteriAraF>(), true, false, false},
      {"rezervasyon", Yapici<TA_RezAraF>(), true, false, true},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The maker only builds the dialog, whereas Goster also shows it. The text, the extra
    // condition and the old key must be in place before Show, since the test is about what Show
    // does to them.
    TA_AramaBaseF *F = D.Yapici();
    const QString Kendi = F->Caption();
    F->EditARAMA->SetText(QStringLiteral("Kaan"));
    // This condition is never true, so had the show kept it the bank list would be empty. A record
    // count above zero proves that it was dropped before the filtering.
    if (auto *B = dynamic_cast<TA_BankaAramaF *>(F))
      B->EkSart = QStringLiteral(" AND 1 = 0");
    SecilenBlKodu = 9;
    F->Show();
    Testing::Settle();
    EXPECT_EQ(F->Caption(), D.Baslik ? Ana.Caption() : Kendi);
    EXPECT_EQ(F->EditARAMA->Text(), D.Bosaltir ? QString() : QStringLiteral("Kaan"));
    EXPECT_EQ(static_cast<int>(SecilenBlKodu), D.Sifirlar ? 0 : 9);
    EXPECT_FALSE(F->EnterIlk);
    EXPECT_TRUE(F->EditARAMA->hasFocus());
    // The show filtered with the text it left; the bank's extra condition is gone.
    EXPECT_GT(F->Arama_Q->RecordCount(), 0);
    if (auto *B = dynamic_cast<TA_BankaAramaF *>(F)) {
      EXPECT_EQ(B->EkSart, QString());
    }
    delete F;
  }
  Application->SetMainForm(nullptr);
}

TEST_F(AramaDialogSecim, TheChoicesAreKeptPerUser) {
  IkiserSatir();
  struct {
    const char *Ad;
    TYapici Yapici;
    QList<int> Durum; // the state groups chosen
    const char *Kriter;
  } const Durumlar[] = {
      {"personel", Yapici<TA_PersonelAramaF>(), {1, 2}, "Soyadı"},
      {"banka", Yapici<TA_BankaAramaF>(), {2}, "Hesap No"},
      {"musteri", Yapici<TA_MusteriAraF>(), {1}, "Tc Kimlik No"},
      {"cari", Yapici<TA_CariAraF>(), {}, "T.C. No"},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // The user is set again on each turn, because the case before ended as BASKA. It has to happen
    // before the dialog is made, so that its choices come from this user's storage.
    G->LoginUserName = QStringLiteral("RESEPSIYON");
    TA_AramaBaseF *F = Goster(D.Yapici);
    // The default is noted before the choice is changed, to compare it later with what a user
    // without stored choices gets.
    const int Varsayilan = F->RadioAramaKriteri->ItemIndex();
    ASSERT_EQ(F->DurumGruplari.size(), D.Durum.size());
    F->CheckOTOFILTRE->SetChecked(false);
    Kriter(F, QString::fromUtf8(D.Kriter));
    for (int I = 0; I < D.Durum.size(); ++I)
      F->DurumGruplari.at(I)->SetItemIndex(D.Durum.at(I));
    // The dialog is left with Esc and not with a row taken, so the test also shows that the
    // choices are kept when nothing was chosen.
    QTest::keyClick(F->EditARAMA, Qt::Key_Escape);
    Testing::Settle();

    TA_AramaBaseF *Yeni = Goster(D.Yapici);
    EXPECT_FALSE(Yeni->CheckOTOFILTRE->Checked());
    EXPECT_EQ(Yeni->RadioAramaKriteri->Items().Get(Yeni->RadioAramaKriteri->ItemIndex()), QString::fromUtf8(D.Kriter));
    for (int I = 0; I < D.Durum.size(); ++I)
      EXPECT_EQ(Yeni->DurumGruplari.at(I)->ItemIndex(), D.Durum.at(I));
    // The show filtered with the kept choices.
    const QStringList Satirlar = Yeni->Arama_Q->SQL()->ToStringList();
    for (int I = 0; I < D.Durum.size(); ++I) {
      const QList<TDurumSecenegi> &Secenekler = Yeni->Tanim().DurumGruplari.at(I).Secenekler;
      // The last item of a group adds no condition, so the loop stops before it. For the staff
      // choices {1, 2}, the first group must show the condition of item 1 and not that of item 0,
      // and the second group must show neither of its two.
      for (int K = 0; K + 1 < Secenekler.size(); ++K)
        EXPECT_EQ(Satirlar.contains(QStringLiteral(" AND ") + Secenekler.at(K).Sart), K == D.Durum.at(I))
            << Sql(Yeni).toStdString();
    }
    Yeni->Close();
    Testing::Settle();

    // Another user has his own.
    G->LoginUserName = QStringLiteral("BASKA");
    TA_AramaBaseF *Baska = Goster(D.Yapici);
    EXPECT_TRUE(Baska->CheckOTOFILTRE->Checked());
    EXPECT_EQ(Baska->RadioAramaKriteri->ItemIndex(), Varsayilan);
    for (TRadioGroup *R : Baska->DurumGruplari)
      EXPECT_EQ(R->ItemIndex(), 0);
    Baska->Close();
    Testing::Settle();
  }
}

} // namespace
