#include "misafira/shell/D_GenelU.h"

#include "dklib/controls/DkSkinManagerU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "platform/db/DataSource.h"

TD_Genel *D_Genel = nullptr;
std::int16_t TutarHassasiyeti = 2;
QString TutarFormati = QStringLiteral(",0.00;-,0.00");
QString TutarEditFormati = QStringLiteral("0.00;-0.00");

TD_Genel::TD_Genel(TComponent *AOwner) : TComponent(AOwner) {
  SetName(QStringLiteral("D_Genel"));
  Ana_DB = new TDkAdConnection(this);
  Ana_DB->SetName(QStringLiteral("Ana_DB"));
  Ana_DB->SetDriverName(QStringLiteral("IB"));
  Ana_DB->LoginPrompt = false;
  Ana_TR = new TADTransaction(this);
  Ana_TR->SetName(QStringLiteral("Ana_TR"));
  Ana_TR->SetConnection(Ana_DB);
  Ana_DB->SetTransaction(Ana_TR);
  Dosya_DB = new TDkAdConnection(this);
  Dosya_DB->SetName(QStringLiteral("Dosya_DB"));
  Dosya_DB->SetDriverName(QStringLiteral("IB"));
  Dosya_DB->LoginPrompt = false;
  Dosya_TR = new TADTransaction(this);
  Dosya_TR->SetName(QStringLiteral("Dosya_TR"));
  Dosya_TR->SetConnection(Dosya_DB);
  Dosya_DB->SetTransaction(Dosya_TR);
  sSkinManager1 = new TsSkinManagerDK(this);
  sSkinManager1->SetName(QStringLiteral("sSkinManager1"));
}

TD_Genel::~TD_Genel() {
  if (D_Genel == this)
    D_Genel = nullptr;
}
