/*
 * Shows log lines from a memory table in a window and appends new ones. AddLogScrLine creates the
 * window when there is none and hands the line to AddLogScr, which posts it to Log_M; grid and
 * memo display it through Log_S. The destructor clears the global pointer, so the next line after
 * a close builds a new window.
 */
#include "dklib/script/host/F_LogScrU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/MemData.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

TF_LogScrF *F_LogScrF = nullptr;

TF_LogScrF::TF_LogScrF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("F_LogScrF"));
  SetCaption(QStringLiteral("Script Log"));
  SetClientWidth(709);
  SetClientHeight(545);
  setAutoFillBackground(true);
  QPalette P = palette();
  P.setColor(QPalette::Window, Qt::white);
  setPalette(P);
  QFont Font(QStringLiteral("Tahoma"), 8);
  Font.setBold(true);
  SetFont(Font);
  SetPosition(poScreenCenter);

  Log_M = new TADMemTable(this);
  Log_M->SetName(QStringLiteral("Log_M"));
  // The fields must be defined before the CreateDataSet at the end of the constructor, which
  // builds the table from them.
  Log_M->FieldDefs().Add(QStringLiteral("BLKODU"), ftLargeint);
  Log_M->FieldDefs().Add(QStringLiteral("LOG_TYPE"), ftString, 500);
  Log_M->FieldDefs().Add(QStringLiteral("LOG_TIME"), ftTime);
  Log_M->FieldDefs().Add(QStringLiteral("LOG_MSG"), ftMemo);
  // A new line takes the time and the next number.
  Log_M->OnNewRecord = [](TDataSet *D) {
    D->FieldByName(QStringLiteral("LOG_TIME"))->SetAsDateTime(Time());
    // The record being added is not in the count yet, so the first line gets 0 + 1 = 1.
    D->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(D->RecordCount() + 1);
  };
  Log_S = new TDataSource(this);
  Log_S->SetName(QStringLiteral("Log_S"));
  Log_S->SetDataSet(Log_M);

  BtnTemizle = new TButton(this);
  BtnTemizle->SetName(QStringLiteral("BtnTemizle"));
  BtnTemizle->SetParent(this);
  BtnTemizle->SetCaption(QStringLiteral("Temizle"));
  BtnTemizle->SetHeight(45);
  BtnTemizle->SetAlign(alBottom);
  BtnTemizle->OnClick = [this](TObject *) {
    // Recreating the table drops all lines and keeps the field definitions; numbering starts at 1
    // again.
    Log_M->Close();
    Log_M->CreateDataSet();
  };

  GroupBox1 = new TGroupBox(this);
  GroupBox1->SetName(QStringLiteral("GroupBox1"));
  GroupBox1->SetParent(this);
  GroupBox1->SetCaption(QStringLiteral("Log Mesajı"));
  GroupBox1->SetHeight(192);
  GroupBox1->SetAlign(alBottom);
  DBMemo1 = new TDBMemo(this);
  DBMemo1->SetName(QStringLiteral("DBMemo1"));
  DBMemo1->SetParent(GroupBox1);
  DBMemo1->SetAlign(alClient);
  DBMemo1->SetDataSource(Log_S);
  DBMemo1->SetDataField(QStringLiteral("LOG_MSG"));
  DBMemo1->SetReadOnly(true);

  Splitter1 = new TSplitter(this);
  Splitter1->SetName(QStringLiteral("Splitter1"));
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alBottom);
  Splitter1->SetHeight(3);

  DBGrid1 = new TDKRXDBGrid(this);
  DBGrid1->SetName(QStringLiteral("DBGrid1"));
  DBGrid1->SetParent(this);
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetDataSource(Log_S);
  // Log lines are not to be changed in the grid, so editing is switched off along with the delete
  // prompt.
  DBGrid1->SetOptions(DBGrid1->Options() & ~TDBGridOptions(dgConfirmDelete | dgEditing));
  struct TCol {
    const char *Field, *Title;
    int Width;
    bool ReadOnly;
  };
  // LOG_MSG has no column, because DBMemo1 shows it for the current line. The titles hold Turkish
  // letters and are therefore decoded as UTF-8.
  for (const TCol &Col : {TCol{"BLKODU", "Sıra No", 64, false}, TCol{"LOG_TIME", "Loglama Zamanı", 139, true},
                          TCol{"LOG_TYPE", "Log Türü", 398, true}}) {
    TColumn *C = DBGrid1->Columns().Add();
    C->SetFieldName(QString::fromLatin1(Col.Field));
    C->Title().SetCaption(QString::fromUtf8(Col.Title));
    C->SetWidth(Col.Width);
    C->SetReadOnly(Col.ReadOnly);
  }
  if (gDkGenelCmp)
    DBGrid1->SetDkGenel1(gDkGenelCmp);

  Log_M->CreateDataSet();
  // Closing frees the window; the next line opens a new, empty one.
  OnClose = [](TObject *, TCloseAction &Action) { Action = caFree; };
}

TF_LogScrF::~TF_LogScrF() {
  // A form created directly, beside the one in use, must not clear the other's pointer.
  if (F_LogScrF == this)
    F_LogScrF = nullptr;
}

void TF_LogScrF::AddLogScr(const QString &ALogType, const QString &ALogMsg) {
  // 1. Where the cursor is, and whether on the last line.
  const int Current = Log_M->RecNo();
  // Has to be taken before Append moves the cursor. With 5 lines and the cursor on 3 the grid
  // returns to 3; from 5 it goes on to 6.
  const bool OnLast = Current == Log_M->RecordCount();
  // 2. The new line.
  Log_M->Append();
  Log_M->FieldByName(QStringLiteral("LOG_TYPE"))->SetAsString(ALogType);
  Log_M->FieldByName(QStringLiteral("LOG_MSG"))->SetAsString(ALogMsg);
  Log_M->Post();
  // 3. The grid follows the log only from its last line.
  if (OnLast)
    Log_M->Last();
  else
    Log_M->SetRecNo(Current);
}

void AddLogScrLine(const QString &ALogType, const QString &ALogMsg) {
  if (!F_LogScrF) {
    // Created without an owner: closing frees it through caFree.
    F_LogScrF = new TF_LogScrF(nullptr);
    F_LogScrF->Show();
  }
  F_LogScrF->AddLogScr(ALogType, ALogMsg);
}
