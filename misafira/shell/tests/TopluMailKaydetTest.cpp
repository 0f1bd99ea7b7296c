// The report preview's server-mode mailing opens the bulk mail form in address mode with
// the typed address and the report's PDF.
#include "misafira/shell/TopluMailKaydetU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/dkmailer/MailFormU.h"
#include "dklib/dkrapor/engine/DkRaporMailU.h"
#include "platform/db/Fields.h"
#include "platform/ui/StdCtrls.h"
#include "testing/ModalWindow.h"
#include "testing/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(TopluMailKaydet, TheReportsServerMailOpensTheMailFormOnItsAddressAndPdf) {
  TopluMailKaydetU::Kaydet();
  ASSERT_TRUE(DkRaporMailHooks().ServerSend);
  const QString Pdf = Testing::Home() + "rapor.pdf";
  {
    // The inner block closes the file, so its bytes are on disk before the form is given the path.
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("%PDF-1.4");
  }
  bool Goruldu = false;
  // The handler is set up before ServerSend is called, because that call shows the form modally
  // and comes back only once the handler has closed it. Goruldu proves that the form really
  // appeared; without it the checks inside could be skipped unnoticed.
  Testing::WhenModal<TMailFormF>([&](TMailFormF *F) {
    Goruldu = true;
    EXPECT_TRUE(F->SrkMail);
    EXPECT_EQ(F->EditALICI->Text(), "muhasebe@x.example");
    ASSERT_EQ(F->Ekler_T->RecordCount(), 1);
    EXPECT_EQ(F->Ekler_T->FieldByName("DOSYA")->AsString(), Pdf);
    F->Close();
  });
  DkRaporMailHooks().ServerSend(nullptr, "muhasebe@x.example", Pdf);
  EXPECT_TRUE(Goruldu);
  // The hook outlives the test, so it is emptied for the tests that follow.
  DkRaporMailHooks().ServerSend = nullptr;
}
