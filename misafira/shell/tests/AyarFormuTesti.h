#pragma once
// The data module's tests around the settings form: the main form with its workstation
// settings in the test's ayar.ini, the settings form shown and active, and a company whose
// data pass every save rule.
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/K_PrgAyarU.h"
#include "testing/EventLoop.h"
#include "testing/TestHome.h"

namespace ShellTest {

class TAyarFormuTesti : public TVeriModuluTesti {
protected:
  void TearDown() override {
    delete K_PrgAyarF;
    delete AnaF;
    AnaF = nullptr;
    TVeriModuluTesti::TearDown();
  }

  void AnaFormOlustur() {
    AnaF = new TAnaF(nullptr);
    AnaF->FSAyar->SetFileName(Testing::Home() + QStringLiteral("ayar.ini"));
  }

  // The settings form, shown and active (its controls can take the focus).
  TK_PrgAyarF *AyarFormuAc() {
    if (!AnaF)
      AnaFormOlustur();
    auto *F = CreateForm<TK_PrgAyarF>(nullptr);
    F->Show();
    F->activateWindow();
    Testing::WaitFor([F] { return F->isActiveWindow(); });
    return F;
  }

  // A settings row whose company and e-invoice address data are complete; AEk sets more
  // columns (", COLUMN=value ...").
  void FirmaBilgileriniDoldur(const QString &AEk = QString()) {
    Calistir(QStringLiteral(
                 "UPDATE AYAR SET KISAADI='Deniz Otel', TICARIUNVANI='Deniz Turizm A.Ş.', YETKILISI='Ayşe Yılmaz', "
                 "ADRES='Sahil Yolu 5', ULKESI='TÜRKİYE', ILI='MUĞLA', ILCESI='BODRUM', TELEFON='02523164000', "
                 "VERGINO='1234567890', ADR_CADDE='Sahil', ADR_MAHALLE='Çarşı', POSTA_KODU='48400', "
                 "ADR_BINA_NO='5', ADR_KAPI_NO='1', EFATURA_KULLAN=0, EARSIV_KULLAN=0, "
                 "KONAKLAMA_VERGISI_KULLAN=0") +
             AEk + QStringLiteral(" WHERE BLKODU=1"));
  }

  void AyarAc() {
    DM->Ana_DB->Open();
    DM->Ayar_Ds->Open();
  }

  // A column of the settings record.
  TField *Alan(const char *AName) { return DM->Ayar_Ds->FieldByName(QString::fromLatin1(AName)); }
};

} // namespace ShellTest
