/*
 * Composes a mail, writes one message file per recipient into a folder of its own and sends the
 * files of that folder one by one. The send button checks the input, prepares the HTML body with
 * its images, has the files written and posts a message that starts the sending loop behind a
 * progress panel. Recipients come from the address box when SrkMail is set, otherwise from the
 * rows of Ds. A file is deleted once the server has answered for it, so whatever remains after a
 * cancel or a connection or login failure appears on the unsent page and can be sent from there
 * through the same loop.
 */
#include "dklib/dkmailer/MailFormU.h"

#include "dklib/controls/DKProgressU.h"
#include "dklib/controls/DkDBEditU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "dklib/dkmailer/DkMailDLLU.h"
#include "dklib/dkmailer/DkMailer.h"
#include "dklib/dkmailer/PushKey.h"
#include "dklib/dkmailer/Xml2Gecikmeli.h"

#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/GecikmeliKutuphane.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Messages.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSyntaxHighlighter>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTime>
#include <QUrl>

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

namespace {

// A file of the open (or save) dialog; "" when cancelled.
QString MailDosyaSec(QWidget *AParent, const QString &AFilter, bool ASave) {
  QFileDialog D(AParent);
  D.setAcceptMode(ASave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening accepts an existing file only; saving also accepts a name that doesn't exist yet.
  D.setFileMode(ASave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!AFilter.isEmpty())
    D.setNameFilters(AFilter.split(QStringLiteral(";;")));
  if (ExecFileDialog(D) != QDialog::Accepted || D.selectedFiles().isEmpty())
    return QString();
  return D.selectedFiles().first();
}

// The HTML colouring of the text editor (mode 1): tags, attribute values, comments.
class TMailHtmlRenklendirici : public QSyntaxHighlighter {
public:
  explicit TMailHtmlRenklendirici(QTextDocument *ADoc) : QSyntaxHighlighter(ADoc) {}

protected:
  // Called for one text block (one line) at a time, so a tag or comment that spans lines isn't
  // coloured.
  void highlightBlock(const QString &AText) override {
    static const QRegularExpression Etiket(QStringLiteral("</?[A-Za-z][^>]*>"));
    static const QRegularExpression Deger(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    static const QRegularExpression Yorum(QStringLiteral("<!--.*-->"));
    QTextCharFormat FE, FD, FY;
    FE.setForeground(QColor(0, 0, 160));
    FD.setForeground(QColor(160, 0, 0));
    FY.setForeground(QColor(0, 128, 0));
    for (auto I = Etiket.globalMatch(AText); I.hasNext();) {
      const auto M = I.next();
      setFormat(int(M.capturedStart()), int(M.capturedLength()), FE);
      // Values are searched inside the tag just found, so their positions are relative to it. In
      // <a href="x"> the tag covers 12 characters from 0, and "x" is then recoloured at 8 for 3.
      for (auto J = Deger.globalMatch(M.captured()); J.hasNext();) {
        const auto D = J.next();
        setFormat(int(M.capturedStart() + D.capturedStart()), int(D.capturedLength()), FD);
      }
    }
    // Comments come last, so their colour wins over tags inside them.
    for (auto I = Yorum.globalMatch(AText); I.hasNext();) {
      const auto M = I.next();
      setFormat(int(M.capturedStart()), int(M.capturedLength()), FY);
    }
  }
};

bool MailDosyaYaz(const QString &APath, const QByteArray &AData) {
  // QSaveFile writes to a temporary file and replaces the target only on commit. The chain reaches
  // commit only after all bytes were written, so a failed write leaves the old file as it was.
  QSaveFile F(APath);
  return F.open(QIODevice::WriteOnly) && F.write(AData) == AData.size() && F.commit();
}

QString MailDosyaOku(const QString &APath) {
  QFile F(APath);
  // A file that can't be read gives the same empty text as an empty file.
  return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// The subject as one folder name: "/" and control characters become "_".
QString MailKlasorAdiKonu(const QString &AKonu) {
  QString R = AKonu;
  // A separator in the subject would otherwise create nested folders: "Offer 1/2" becomes "Offer
  // 1_2".
  for (QChar &C : R)
    if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C.unicode() < 0x20)
      C = QLatin1Char('_');
  return R;
}

void MailImgYenidenYaz(xmlNode *ANode, TDkMemoryData *AImages) {
  // Siblings are walked by the loop and children by the recursion, so every element below the
  // start node is visited. Only local images are changed; web addresses stay as they are.
  for (xmlNode *N = ANode; N; N = N->next) {
    if (N->type == XML_ELEMENT_NODE && xmlStrcasecmp(N->name, BAD_CAST "img") == 0) {
      // xmlGetProp returns a copy that has to be released, or null when there is no src; S is then
      // empty and the image is left alone.
      xmlChar *Src = xmlGetProp(N, BAD_CAST "src");
      const QString S = Src ? QString::fromUtf8(reinterpret_cast<const char *>(Src)) : QString();
      // xmlFree is the library's variable (the release routine it was set up with), not a
      // function: it is read from the library loaded on first use.
      static xmlFreeFunc *const Birak = static_cast<xmlFreeFunc *>(Xml2Kutuphanesi().Fonksiyon("xmlFree"));
      (*Birak)(Src);
      if (S.left(4).toLower() == QLatin1String("file")) {
        const QString Yol = TMailFormF::YerelResimYolu(S);
        const QString Id = TMailFormF::IcerikKimligi(Yol);
        AImages->Append();
        AImages->FieldByName(QStringLiteral("IMAGEPATH"))->SetAsString(S);
        AImages->FieldByName(QStringLiteral("ORGFILE"))->SetAsString(Yol);
        AImages->FieldByName(QStringLiteral("ID"))->SetAsString(Id);
        AImages->Post();
        xmlSetProp(N, BAD_CAST "src", BAD_CAST(QStringLiteral("cid:") + Id).toUtf8().constData());
      }
    }
    MailImgYenidenYaz(N->children, AImages);
  }
}

xmlNode *MailGovdeBul(xmlNode *ANode) {
  // Depth first: the first body element found is returned, or null when the document has none.
  for (xmlNode *N = ANode; N; N = N->next) {
    if (N->type == XML_ELEMENT_NODE && xmlStrcasecmp(N->name, BAD_CAST "body") == 0)
      return N;
    if (xmlNode *B = MailGovdeBul(N->children))
      return B;
  }
  return nullptr;
}

TDkMemoryData *MailTablo(TComponent *AOwner, const char *AName,
                     const QList<std::tuple<const char *, TFieldType, int>> &AFields) {
  // The fields must be defined before CreateDataSet. The owner frees the table; a size of 0 stands
  // for types without a length.
  auto *T = new TDkMemoryData(AOwner);
  T->SetName(QString::fromLatin1(AName));
  for (const auto &[Ad, Tip, Boy] : AFields)
    T->FieldDefs().Add(QString::fromLatin1(Ad), Tip, Boy);
  T->CreateDataSet();
  return T;
}

void MailTabloBosalt(TDataSet *T) {
  // Deleting makes the next row current, so starting from the first row empties the table.
  T->First();
  while (!T->IsEmpty())
    T->Delete();
}

} // namespace

TMailFormF::TMailFormF(TComponent *AOwner) : TForm(AOwner) { Olustur(); }

TMailFormF::~TMailFormF() = default;

QString TMailFormF::T(const QString &AText) const { return DkGenel ? DkGenel->_(AText) : TDkGenelCmp::LangStrDecode(AText); }

void TMailFormF::Bilgi(const QString &AText, QWidget *AControl) {
  if (DkGenel)
    DkGenel->MesajBilgi(AText, DkGenel->MesajTipi, AControl);
  else
    ShowMessage(AText);
  // The focus moves after the message has been closed, so the user lands on the control that needs
  // attention.
  if (AControl)
    AControl->setFocus();
}

bool TMailFormF::Soru(const QString &AText) {
  // The numbers are the Win32 message box values: 256 makes the second button (No) the default, 32
  // is the question icon, 6 the answer Yes; the 4 below asks for Yes and No buttons.
  if (DkGenel)
    return DkGenel->MesajYESNO(AText, 256, 32) == 6;
  return MessageBox(AText, Caption(), 4 + 256 + 32) == 6;
}

void TMailFormF::Durum(const QString &AText) {
  if (StatusBar1)
    StatusBar1->SetSimpleText(AText);
}

// Builds the whole window in code. Tables are created before the grids that show them, and stored
// settings are read only when the form is shown, so the values set here are just the defaults.
void TMailFormF::Olustur() {
  SetName(QStringLiteral("MailFormF"));
  SetCaption(QStringLiteral("Toplu Mail"));
  SetPosition(poScreenCenter);
  SetClientWidth(800);
  SetClientHeight(620);

  // The sender's box.
  GroupHeader = new TGroupBox(this);
  GroupHeader->SetName(QStringLiteral("GroupHeader"));
  GroupHeader->SetParent(this);
  GroupHeader->SetCaption(QStringLiteral("     Gönderenin"));
  GroupHeader->SetAlign(alTop);
  GroupHeader->SetHeight(182);
  auto Etiket = [this](QWidget *AParent, const QString &AText, int AX, int AY, int AW = 0) {
    auto *L = new TLabel(this);
    L->SetParent(AParent);
    L->SetCaption(AText);
    L->SetBounds(AX, AY, AW ? AW : 120, 16);
    return L;
  };
  auto Edit = [this](QWidget *AParent, const char *AName, int AX, int AY, int AW) {
    auto *E = new TEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(AX, AY, AW, 21);
    return E;
  };
  auto Check = [this](QWidget *AParent, const char *AName, const QString &AText, int AX, int AY, int AW) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(AParent);
    C->SetCaption(AText);
    C->SetBounds(AX, AY, AW, 18);
    return C;
  };
  auto Buton = [this](QWidget *AParent, const char *AName, const QString &AText, int AX, int AY, int AW) {
    auto *B = new TButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(AParent);
    B->SetCaption(AText);
    B->SetBounds(AX, AY, AW, 25);
    return B;
  };
  // The button belongs to the form and not to GroupHeader, so it stays visible to open the header
  // again after it was hidden.
  BtnHeader = Buton(this, "BtnHeader", QStringLiteral("-"), 3, 1, 14);
  BtnHeader->SetHeight(14);
  BtnHeader->SetHint(QStringLiteral("E-Posta Ayarlarını Göster/Gizle"));
  BtnHeader->raise();
  // The present state is passed as the wish to close: an open header (true) is closed, a closed
  // one (false) opened.
  BtnHeader->OnClick = [this](TObject *) { SetHeaderColapse(FHeaderAcik); };
  Etiket(GroupHeader, QStringLiteral("E-Posta Sunucusu"), 10, 22);
  EditHOST = Edit(GroupHeader, "EditHOST", 130, 20, 200);
  Etiket(GroupHeader, QStringLiteral("Port"), 345, 22, 30);
  EditPORT = Edit(GroupHeader, "EditPORT", 380, 20, 50);
  EditPORT->SetText(QStringLiteral("25"));
  CheckSSL = Check(GroupHeader, "CheckSSL", QStringLiteral("SSL"), 445, 21, 60);
  Etiket(GroupHeader, QStringLiteral("E-Posta Adresi"), 10, 48);
  EditSENDER = Edit(GroupHeader, "EditSENDER", 130, 46, 200);
  Etiket(GroupHeader, QStringLiteral("Görüntü İsmi"), 345, 48, 90);
  EditDISPLAY = Edit(GroupHeader, "EditDISPLAY", 440, 46, 200);
  Etiket(GroupHeader, QStringLiteral("Kullanıcı Adı"), 10, 74);
  EditUSER = Edit(GroupHeader, "EditUSER", 130, 72, 200);
  Etiket(GroupHeader, QStringLiteral("Parola"), 345, 74, 90);
  EditPASS = Edit(GroupHeader, "EditPASS", 440, 72, 200);
  EditPASS->SetPasswordChar(QLatin1Char('*'));
  // The address row (address mode).
  PanelAdres = new TPanel(this);
  PanelAdres->SetName(QStringLiteral("PanelAdres"));
  PanelAdres->SetParent(GroupHeader);
  PanelAdres->SetBevelOuter(bvNone);
  PanelAdres->SetBounds(2, 98, 796, 30);
  Etiket(PanelAdres, QStringLiteral("Alıcı E-Posta"), 8, 6);
  EditALICI = Edit(PanelAdres, "EditALICI", 128, 4, 180);
  CheckCOPY = Check(PanelAdres, "CheckCOPY", QStringLiteral("Aynı E-Posta  gönderene de gitsin"), 314, 5, 235);
  CheckREAD = Check(PanelAdres, "CheckREAD", QStringLiteral("Okundu onayı iste"), 552, 5, 134);
  BtnCokSatir = Buton(PanelAdres, "BtnCokSatir", QStringLiteral("Çok satırda yaz"), 690, 2, 104);
  BtnCokSatir->OnClick = [this](TObject *) { AdresleriDuzenle(); };
  // Shows the whole address list, which can be longer than the box.
  QObject::connect(EditALICI, &QLineEdit::textChanged, EditALICI, [this](const QString &S) { EditALICI->setToolTip(S); });
  GroupSpam = new TGroupBox(this);
  GroupSpam->SetName(QStringLiteral("GroupSpam"));
  GroupSpam->SetParent(GroupHeader);
  GroupSpam->SetCaption(QStringLiteral("Spam Koruması"));
  GroupSpam->SetBounds(8, 130, 640, 46);
  Etiket(GroupSpam, QStringLiteral("Tek Seferde Gönderilecek E-Posta  Sayısı"), 8, 22, 250);
  EditSPAMADET = Edit(GroupSpam, "EditSPAMADET", 262, 19, 50);
  Etiket(GroupSpam, QStringLiteral("Bekleme Süresi"), 330, 22, 100);
  EditBEKLEME = Edit(GroupSpam, "EditBEKLEME", 432, 19, 50);
  Etiket(GroupSpam, QStringLiteral("sn"), 487, 22, 20);

  // Bottom buttons and the status bar.
  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(QStringLiteral("StatusBar1"));
  StatusBar1->SetParent(this);
  StatusBar1->SetSimplePanel(true);
  StatusBar1->SetAlign(alBottom);
  auto *Alt = new TPanel(this);
  Alt->SetName(QStringLiteral("PanelAlt"));
  Alt->SetParent(this);
  Alt->SetBevelOuter(bvNone);
  Alt->SetAlign(alBottom);
  Alt->SetHeight(34);
  BtnGonder = Buton(Alt, "BtnGonder", QStringLiteral("Gönder"), 4, 4, 380);
  BtnGonder->SetHint(QStringLiteral("Emaili Göndermeye Başla"));
  BtnGonder->OnClick = [this](TObject *) { ButtonGonderClick(); };
  BtnTemizle = Buton(Alt, "BtnTemizle", QStringLiteral("Gönderilemeyenler Listesini Temizle"), 390, 4, 380);
  BtnTemizle->SetHint(QStringLiteral("Listeyi Temizle"));
  // SayfaDegisti shows it on the unsent page only.
  BtnTemizle->setVisible(false);
  BtnTemizle->OnClick = [this](TObject *) { GonderilemeyenleriTemizle(); };

  // The pages.
  PageControl1 = new TPageControl(this);
  PageControl1->SetName(QStringLiteral("PageControl1"));
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  auto Sayfa = [this](const char *AName, const QString &ACaption) {
    auto *S = new TTabSheet(this);
    S->SetName(QString::fromLatin1(AName));
    S->SetPageControl(PageControl1);
    S->SetCaption(ACaption);
    return S;
  };
  TabMesaj = Sayfa("TabMesaj", QStringLiteral("Mesaj"));
  TabOnizleme = Sayfa("TabOnizleme", QStringLiteral("Ön İzleme"));
  TabEkler = Sayfa("TabEkler", QStringLiteral("Ekler"));
  TabHatalar = Sayfa("TabHatalar", QStringLiteral("Hatalar"));
  TabGonderilemeyen = Sayfa("TabGonderilemeyen", QStringLiteral("Gönderilemeyenler Listesi"));
  PageControl1->OnChange = [this](TObject *) { SayfaDegisti(); };

  // The in-memory tables.
  Ekler_T = MailTablo(this, "Ekler_T", {{"DOSYA", ftWideString, 100}});
  RxHTMLImages = MailTablo(this, "RxHTMLImages",
                       {{"IMAGEPATH", ftWideString, 300}, {"ID", ftWideString, 100}, {"ORGFILE", ftWideString, 200}});
  RxFieldList = MailTablo(this, "RxFieldList", {{"FIELD", ftWideString, 50}, {"CAPTION", ftWideString, 50}});
  Gonderilmeyen_M = MailTablo(this, "Gonderilmeyen_M",
                          {{"DIZIN", ftWideString, 1000}, {"KONU", ftWideString, 50}, {"ADET", ftInteger, 0},
                           {"TARIH", ftDateTime, 0}});
  auto Izgara = [this](QWidget *AParent, const char *AName, TDataSet *ADs,
                       const QList<std::tuple<const char *, QString, int>> &AColumns) {
    auto *Src = new TDataSource(this);
    Src->SetDataSet(ADs);
    auto *G = new TDBGrid(this);
    G->SetName(QString::fromLatin1(AName));
    G->SetParent(AParent);
    G->SetReadOnly(true);
    G->SetOptions(G->Options() & ~dgEditing);
    G->SetDataSource(Src);
    G->Columns().BeginUpdate();
    G->Columns().Clear();
    // The columns come from the list and not from the table, so the unsent grid can leave out
    // DIZIN although the row carries it.
    for (const auto &[Alan, Baslik, Genislik] : AColumns) {
      TColumn *C = G->Columns().Add();
      C->SetFieldName(QString::fromLatin1(Alan));
      C->Title().SetCaption(Baslik);
      C->SetWidth(Genislik);
    }
    G->Columns().EndUpdate();
    return G;
  };

  // "Mesaj".
  RadioEditor = new TRadioGroup(this);
  RadioEditor->SetName(QStringLiteral("RadioEditor"));
  RadioEditor->SetParent(TabMesaj);
  RadioEditor->SetCaption(QStringLiteral("E-Posta  hazırlama şekli"));
  RadioEditor->SetColumns(3);
  RadioEditor->SetItemsList({QStringLiteral("Grafik HTML Editör"), QStringLiteral("Metin HTML Editör"),
                             QStringLiteral("Düz Metin")});
  RadioEditor->SetBounds(4, 2, 440, 54);
  // Selected before OnClick is assigned: SetEditorModu uses both editors, which don't exist yet at
  // this point.
  RadioEditor->SetItemIndex(0);
  RadioEditor->OnClick = [this](TObject *) { SetEditorModu(RadioEditor->ItemIndex()); };
  Etiket(TabMesaj, QStringLiteral("Konu"), 452, 8, 40);
  EditKONU = Edit(TabMesaj, "EditKONU", 490, 6, 280);
  BtnDosyaEkle = Buton(TabMesaj, "BtnDosyaEkle", QStringLiteral("Ekle"), 490, 32, 70);
  BtnDosyaKaydet = Buton(TabMesaj, "BtnDosyaKaydet", QStringLiteral("Kaydet"), 565, 32, 70);
  const QString Filtre = QStringLiteral("HTML Dosyalari (*.html);;HTM Dosyalari (*.htm);;Metin Dosyalari (*.txt);;Tumu (*)");
  // Filtre is captured by value because the handler lives longer than this method.
  BtnDosyaEkle->OnClick = [this, Filtre](TObject *) {
    const QString F = MailDosyaSec(this, Filtre, false);
    if (F.isEmpty())
      return;
    if (EditorModu() == 0)
      XHtmlEditor->setHtml(MailDosyaOku(F).replace(QLatin1String("%20"), QLatin1String(" ")));
    else
      MemoHTML->setPlainText(MailDosyaOku(F));
  };
  BtnDosyaKaydet->OnClick = [this, Filtre](TObject *) {
    const QString F = MailDosyaSec(this, Filtre, true);
    if (!F.isEmpty())
      MailDosyaYaz(F, GetMesaj().toUtf8());
  };
  // The two editors cover the same rectangle; SetEditorModu shows one of them. The memo starts
  // hidden to match mode 0.
  XHtmlEditor = new QTextEdit(TabMesaj);
  XHtmlEditor->setObjectName(QStringLiteral("XHtmlEditor"));
  XHtmlEditor->setGeometry(4, 62, 560, 370);
  XHtmlEditor->setAcceptRichText(true);
  MemoHTML = new QPlainTextEdit(TabMesaj);
  MemoHTML->setObjectName(QStringLiteral("MemoHTML"));
  MemoHTML->setGeometry(4, 62, 560, 370);
  MemoHTML->hide();
  new TMailHtmlRenklendirici(MemoHTML->document());
  Etiket(TabMesaj, QStringLiteral("Kullanılabilecek alanlar"), 570, 62, 190);
  GridAlanlar = Izgara(TabMesaj, "GridAlanlar", RxFieldList,
                       {{"FIELD", QStringLiteral("Alan"), 90}, {"CAPTION", QStringLiteral("Açıklama"), 100}});
  GridAlanlar->SetBounds(570, 80, 200, 352);
  GridAlanlar->OnDblClick = [this](TObject *) {
    if (RxFieldList->IsEmpty())
      return;
    // The placeholder of the field as the merge reads it: its origin when it has one.
    QString Anahtar = RxFieldList->FieldByName(QStringLiteral("FIELD"))->AsString();
    // MesajAlanDoldur looks for the origin first and the field name second, so the placeholder
    // must be built by the same rule or it would never be filled in.
    if (TField *F = Ds ? Ds->FindField(Anahtar) : nullptr; F && !F->Origin.isEmpty())
      Anahtar = F->Origin;
    const QString Alan = QStringLiteral("[") + Anahtar + QStringLiteral("]");
    // Pasted at the caret as the user would (Ctrl+V).
    QGuiApplication::clipboard()->setText(Alan);
    // The keys go to whatever has the focus, so the visible editor gets it first. The user's
    // clipboard content is replaced on the way.
    QWidget *Hedef = XHtmlEditor->isVisible() ? static_cast<QWidget *>(XHtmlEditor) : MemoHTML;
    Hedef->setFocus();
    PushKey::PushKeys(QStringLiteral("^V"));
  };
  // "Ön İzleme".
  Onizleme = new QTextBrowser(TabOnizleme);
  Onizleme->setObjectName(QStringLiteral("Onizleme"));
  Onizleme->setGeometry(4, 4, 764, 440);
  // "Ekler".
  GridEkler = Izgara(TabEkler, "GridEkler", Ekler_T, {{"DOSYA", QStringLiteral("Dosya"), 600}});
  GridEkler->SetBounds(4, 4, 660, 430);
  BtnEkEkle = Buton(TabEkler, "BtnEkEkle", QStringLiteral("Ekle"), 672, 4, 90);
  BtnEkSil = Buton(TabEkler, "BtnEkSil", QStringLiteral("Sil"), 672, 34, 90);
  BtnEkEkle->OnClick = [this](TObject *) {
    const QString F = MailDosyaSec(this, QString(), false);
    // A typed name that isn't an existing file is dropped silently, as is a cancelled dialog.
    if (F.isEmpty() || !QFileInfo(F).isFile())
      return;
    Ekler_T->Append();
    Ekler_T->FieldByName(QStringLiteral("DOSYA"))->SetAsString(F.left(100));
    Ekler_T->Post();
  };
  BtnEkSil->OnClick = [this](TObject *) {
    if (!Ekler_T->IsEmpty())
      Ekler_T->Delete();
  };
  // "Hatalar".
  MemoHata = new TMemo(this);
  MemoHata->SetName(QStringLiteral("MemoHata"));
  MemoHata->SetParent(TabHatalar);
  MemoHata->SetReadOnly(true);
  MemoHata->SetBounds(4, 4, 764, 440);
  // "Gönderilemeyenler Listesi".
  GridGonderilmeyen = Izgara(TabGonderilemeyen, "GridGonderilmeyen", Gonderilmeyen_M,
                             {{"KONU", QStringLiteral("Konu"), 380}, {"TARIH", QStringLiteral("Tarih"), 150},
                              {"ADET", QStringLiteral("E-Posta Adeti"), 100}});
  GridGonderilmeyen->SetBounds(4, 4, 764, 440);
  // The unsent page is active at this moment, so the click sends the folder of the current row.
  GridGonderilmeyen->OnDblClick = [this](TObject *) { ButtonGonderClick(); };

  // The sending panel and the address panel ("Programci MOD": never shown as a page).
  PanelGonderim = new TPanel(this);
  PanelGonderim->SetName(QStringLiteral("PanelGonderim"));
  PanelGonderim->SetParent(this);
  PanelGonderim->SetBounds(0, 0, 420, 110);
  PanelGonderim->hide();
  LabelGonderim = Etiket(PanelGonderim, QStringLiteral("Gönderiliyor"), 10, 10, 400);
  LabelGonderim->setObjectName(QStringLiteral("LabelGonderim"));
  ProgressGonderim = new TDKProgress(this);
  ProgressGonderim->SetName(QStringLiteral("ProgressGonderim"));
  ProgressGonderim->SetParent(PanelGonderim);
  ProgressGonderim->SetBounds(10, 34, 400, 22);
  ProgressGonderim->SetShowText(true);
  BtnIptal = Buton(PanelGonderim, "BtnIptal", QStringLiteral("Mail Gönderimini İptal Et"), 10, 70, 400);
  BtnIptal->SetHint(QStringLiteral("Göndermeyi Bitir"));
  BtnIptal->OnClick = [this](TObject *) { IptalClick(); };
  // Stays hidden until AdresleriDuzenle has it shown in a window; the two buttons end that window
  // through its modal result.
  PanelAdresler = new TPanel(this);
  PanelAdresler->SetName(QStringLiteral("PanelAdresler"));
  PanelAdresler->SetParent(this);
  PanelAdresler->SetBounds(0, 0, 360, 260);
  PanelAdresler->hide();
  Etiket(PanelAdresler, QStringLiteral("Birden fazla e-posta adresini alt alta yazınız."), 8, 6, 340);
  MemoAdresler = new TMemo(this);
  MemoAdresler->SetName(QStringLiteral("MemoAdresler"));
  MemoAdresler->SetParent(PanelAdresler);
  MemoAdresler->SetBounds(8, 26, 344, 190);
  BtnAdresTamam = Buton(PanelAdresler, "BtnAdresTamam", QStringLiteral("Tamam"), 180, 224, 80);
  BtnAdresVazgec = Buton(PanelAdresler, "BtnAdresVazgec", QStringLiteral("Vazgeç"), 270, 224, 80);
  BtnAdresVazgec->SetModalResult(mrCancel);
  BtnAdresTamam->OnClick = [this](TObject *) {
    QString R;
    // Each line becomes one address followed by a semicolon and blank lines are dropped: "x1;", ""
    // and " x2" give "x1;x2;".
    for (QString L : MemoAdresler->Lines()) {
      L.remove(QLatin1Char(';'));
      if (!L.trimmed().isEmpty())
        R += L.trimmed() + QLatin1Char(';');
    }
    EditALICI->SetText(R);
    if (auto *F = dynamic_cast<TForm *>(PanelAdresler->window()))
      F->SetModalResult(mrOk);
  };

  PageControl1->SetActivePage(TabMesaj);
  MailDLL = std::make_unique<TMailDLL>();

  // The placement storage keeps the settings but the password.
  FYerlesimDeposu = new TJvAppIniFileStorage(this);
  FYerlesim = new TJvFormStorage(this);
  FYerlesim->SetAppStorage(FYerlesimDeposu);
  // The file name is still empty here. AyarlariYukle sets it, and AyarlariKaydet takes an empty
  // name as a sign that nothing was loaded.
  FYerlesim->SetAppStoragePath(QStringLiteral("MailFormF\\"));
  FYerlesim->SetActive(false);

  OnShow = [this](TObject *) {
    // SrkMail and FieldCombo are read here, so they have to be set before the form is shown.
    if (!SrkMail && FieldCombo) {
      MailTabloBosalt(RxFieldList);
      // Starts at 1: the first entry of the combo isn't offered as a field.
      for (int I = 1; I < FieldCombo->Items().Count(); ++I) {
        RxFieldList->Append();
        RxFieldList->FieldByName(QStringLiteral("FIELD"))->SetAsString(FieldCombo->FieldList().Strings(I));
        RxFieldList->FieldByName(QStringLiteral("CAPTION"))->SetAsString(FieldCombo->Items().Strings(I));
        RxFieldList->Post();
      }
      RxFieldList->First();
    }
    // Only one of the two groups is needed, so the header shrinks by the other: without GroupSpam
    // 182 - 46 = 136, without the address row 182 - 30 = 152, with GroupSpam moved up into its
    // place.
    if (SrkMail) {
      GroupSpam->hide();
      GroupHeader->SetHeight(GroupHeader->Height() - GroupSpam->Height());
    } else {
      GroupSpam->SetTop(PanelAdres->Top() + 2);
      GroupHeader->SetHeight(GroupHeader->Height() - PanelAdres->Height());
    }
    AyarlariYukle();
  };
  OnClose = [this](TObject *, TCloseAction &) { AyarlariKaydet(); };
}

// --- Body and editor ------------------------------------------------------------------------------------

int TMailFormF::EditorModu() const { return RadioEditor->ItemIndex() < 0 ? 0 : RadioEditor->ItemIndex(); }

void TMailFormF::SetEditorModu(int AModu) {
  // Changing the index can call this method again through OnClick; the comparison ends that second
  // round. Only the visibility changes: text isn't carried from one editor to the other.
  if (RadioEditor->ItemIndex() != AModu)
    RadioEditor->SetItemIndex(AModu);
  XHtmlEditor->setVisible(AModu == 0);
  MemoHTML->setVisible(AModu != 0);
  // The HTML colouring in mode 1 only (the highlighter stays a child of the document).
  if (auto *H = MemoHTML->document()->findChild<QSyntaxHighlighter *>())
    H->setDocument(AModu == 1 ? MemoHTML->document() : nullptr);
}

QString TMailFormF::GetMesaj() const {
  // Modes 1 and 2 share the memo, so both return its text exactly as typed; mode 0 returns a
  // complete HTML document.
  if (EditorModu() != 0)
    return MemoHTML->toPlainText();
  return XHtmlEditor->toHtml();
}

void TMailFormF::SetMesaj(const QString &AContent) {
  XHtmlEditor->setHtml(AContent);
  MemoHTML->appendPlainText(AContent);
}

void TMailFormF::SetMesaj(const QStringList &AList) {
  MemoHTML->setPlainText(AList.join(QLatin1Char('\n')));
  QString H = AList.join(QStringLiteral("\r\n"));
  // The pair is replaced before the single carriage return, so a line end gives one break and
  // leaves no stray line feed. The lines "A" and "B" become "A<br/>B" here and two lines in the
  // memo.
  H.replace(QLatin1String("\r\n"), QLatin1String("<br/>")).replace(QLatin1Char('\r'), QLatin1String("<br/>"));
  XHtmlEditor->setHtml(H);
}

void TMailFormF::SetHeaderColapse(bool AKapat) {
  FHeaderAcik = !AKapat;
  GroupHeader->setVisible(FHeaderAcik);
  BtnHeader->SetCaption(FHeaderAcik ? QStringLiteral("-") : QStringLiteral("+"));
}

void TMailFormF::SirketMailAyarla() {
  // Mode 2 is plain text, and the field list goes because MesajAlanDoldur fills no placeholders
  // once SrkMail is set. Call this before the form is shown, since OnShow lays out the header by
  // SrkMail.
  SetEditorModu(2);
  PanelAdres->show();
  GridAlanlar->hide();
  if (Mailer && !Mailer->Konu.isEmpty())
    EditKONU->SetText(Mailer->Konu);
  if (Mailer)
    EditALICI->SetText(Mailer->AliciMail);
  // A file that doesn't exist isn't listed, and no message is given.
  if (Mailer && !Mailer->EklenecekDosya.isEmpty() && QFileInfo(Mailer->EklenecekDosya).isFile()) {
    Ekler_T->Append();
    Ekler_T->FieldByName(QStringLiteral("DOSYA"))->SetAsString(Mailer->EklenecekDosya.left(100));
    Ekler_T->Post();
  }
  SrkMail = true;
}

QString TMailFormF::MesajAlanDoldur(const QString &AText) const {
  // Without a table, or in address mode, brackets in the text are ordinary characters and stay.
  if (SrkMail || !Ds)
    return AText;
  QString R = AText;
  for (int I = 0; I < Ds->FieldCount(); ++I) {
    TField *F = Ds->Fields()[I];
    // Works on the current row of Ds, so the caller decides which recipient is filled in. A field
    // with origin ADI turns "[ADI]" into its display text; the match is case-sensitive, and a
    // placeholder no field matches remains in the text.
    const QString Anahtar = F->Origin.isEmpty() ? F->FieldName() : F->Origin;
    R.replace(QLatin1Char('[') + Anahtar + QLatin1Char(']'), F->DisplayText(), Qt::CaseSensitive);
  }
  return R;
}

QString TMailFormF::YerelResimYolu(const QString &ASrc) {
  QString Yol = ASrc;
  Yol.remove(QStringLiteral("file:///"), Qt::CaseInsensitive);
  Yol.remove(QStringLiteral("file://"), Qt::CaseInsensitive);
  // Turns "%20" and the like back into characters, since the path is used to find the file on
  // disk.
  Yol = QUrl::fromPercentEncoding(Yol.toUtf8());
  // A drive path keeps the Windows form; anything else is a path from the root.
  static const QRegularExpression Surucu(QStringLiteral("^[A-Za-z]:[/\\\\]"));
  if (Surucu.match(Yol).hasMatch())
    return Yol.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return Yol.startsWith(QLatin1Char('/')) ? Yol : QLatin1Char('/') + Yol;
}

QString TMailFormF::IcerikKimligi(const QString &APath) {
  // The last separator of either kind counts. Without one the index is -1, and mid(0) returns the
  // whole text.
  const qsizetype I = qMax(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
  return APath.mid(I + 1);
}

// Prepares what all recipients share: HTMLPartBody and the image list. Placeholders are still in
// the body; MailHazirla fills them for each recipient.
bool TMailFormF::HTMLPartHazirla() {
  const QString Klasor = TDkMailer::TempDizini();
  const QByteArray Govde = GetMesaj().toUtf8();
  if (!MailDosyaYaz(Klasor + QStringLiteral("temp.html"), Govde))
    return false;
  // Images of the previous mail would otherwise be attached to this one.
  MailTabloBosalt(RxHTMLImages);
  // An empty mail is allowed and needs no parsing. Only the memo can give this, as the graphical
  // editor returns a document frame even without text.
  if (Govde.trimmed().isEmpty()) {
    HTMLPartBody.clear();
    return MailDosyaYaz(Klasor + QStringLiteral("temp2.html"), QByteArray());
  }
  // The parser repairs incomplete HTML and is told the encoding, because GetMesaj was converted to
  // UTF-8 above. NONET keeps it from loading anything over the network.
  htmlDocPtr Doc = htmlReadMemory(Govde.constData(), int(Govde.size()), "temp.html", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!Doc)
    return false;
  // Has to happen before the nodes are written out below, or the body would keep the local file
  // addresses.
  MailImgYenidenYaz(xmlDocGetRootElement(Doc), RxHTMLImages);
  QByteArray Ic;
  // Only what stands inside body is kept; head and body tags themselves are left out. Without a
  // body the result is empty.
  if (xmlNode *Body = MailGovdeBul(xmlDocGetRootElement(Doc))) {
    xmlBufferPtr Buf = xmlBufferCreate();
    for (xmlNode *N = Body->children; N; N = N->next)
      htmlNodeDump(Buf, Doc, N);
    // Copies the bytes, so the buffer can be freed on the next line.
    Ic = QByteArray(reinterpret_cast<const char *>(xmlBufferContent(Buf)), xmlBufferLength(Buf));
    xmlBufferFree(Buf);
  }
  xmlFreeDoc(Doc);
  if (!MailDosyaYaz(Klasor + QStringLiteral("temp2.html"), Ic))
    return false;
  HTMLPartBody = MailDosyaOku(Klasor + QStringLiteral("temp2.html"));
  return true;
}

void TMailFormF::OnizlemeGoster() {
  // The preview fills the placeholders from the row of Ds that is current now.
  const QString Metin = MesajAlanDoldur(GetMesaj());
  const QString Dosya = TDkMailer::TempDizini() + QStringLiteral("preview.html");
  MailDosyaYaz(Dosya, Metin.toUtf8());
  // Lets relative addresses in the text be found in the temporary folder.
  Onizleme->setSearchPaths({TDkMailer::TempDizini()});
  Onizleme->setHtml(Metin);
}

void TMailFormF::SayfaDegisti() {
  TTabSheet *S = PageControl1->ActivePage();
  // With the graphical editor the preview is rebuilt only when its page is opened; in the other
  // modes at each page change.
  if (EditorModu() != 0 || S == TabOnizleme)
    OnizlemeGoster();
  // The send button has two meanings. ButtonGonderClick decides by the active page, so the caption
  // has to follow it.
  if (S == TabGonderilemeyen) {
    BtnGonder->SetCaption(T(QStringLiteral("Seçili Gönderilemeyen Mailleri Gönder")));
    BtnTemizle->show();
    GonderilemeyenleriListele();
  } else {
    BtnGonder->SetCaption(T(QStringLiteral("Gönder")));
    BtnTemizle->hide();
  }
}

QString TMailFormF::MailKokDizini() const {
  return (DkGenel ? DkGenel->TempDizini() : TDkMailer::TempDizini()) + QStringLiteral("Mail/");
}

// --- Preparing ------------------------------------------------------------------------------------------

void TMailFormF::MailHazirla(const QString &AAddress) {
  // One data object serves all recipients. It is cleared first, or files of the previous recipient
  // would be sent along.
  TSendData *D = MailDLL->SendData();
  D->Clear();
  // Needs the body from HTMLPartHazirla and, with a table, Ds standing on the recipient's row.
  D->HtmlText = MesajAlanDoldur(HTMLPartBody);
  D->SenderMail = EditSENDER->Text().trimmed();
  D->ReceiverMail = AAddress;
  D->Subject = EditKONU->Text();
  D->ReadMore = CheckREAD->Checked();
  // With a display name the sender reads "Name<address>", without one just the address.
  D->DisplayText = EditDISPLAY->Text().trimmed().isEmpty()
                       ? D->SenderMail
                       : EditDISPLAY->Text().trimmed() + QLatin1Char('<') + D->SenderMail + QLatin1Char('>');
  // A row may bring an attachment of its own in this field; the files of the attachment page
  // follow for everyone.
  if (!SrkMail && Ds && Ds->FindField(QStringLiteral("MAIL_ATTACHMENT"))) {
    const QString Ek = Ds->FieldByName(QStringLiteral("MAIL_ATTACHMENT"))->AsString();
    if (!Ek.isEmpty() && QFileInfo(Ek).isFile())
      D->Files << Ek;
  }
  for (Ekler_T->First(); !Ekler_T->Eof(); Ekler_T->Next()) {
    const QString Ek = Ekler_T->FieldByName(QStringLiteral("DOSYA"))->AsString();
    // Files that have disappeared since they were listed are left out without a message.
    if (QFileInfo(Ek).isFile())
      D->Files << Ek;
  }
  for (RxHTMLImages->First(); !RxHTMLImages->Eof(); RxHTMLImages->Next()) {
    const QString Yol = RxHTMLImages->FieldByName(QStringLiteral("ORGFILE"))->AsString();
    if (QFileInfo(Yol).isFile()) {
      // The two lists are parallel: the ID at one index belongs to the file at the same index, so
      // both are extended together.
      D->HtmlFiles << Yol;
      D->HtmlFilesContentIds << RxHTMLImages->FieldByName(QStringLiteral("ID"))->AsString();
    }
  }
  MailDLL->Send2(D, false);
}

bool TMailFormF::MailDosyalariHazirla() {
  // The name has the form "[subject] [yyyy_MM_dd_hh_mm_ss]". GonderilemeyenleriListele reads
  // subject and time back from it by position, so a change here needs one there.
  const QString Klasor = MailKokDizini() + QStringLiteral("[") + MailKlasorAdiKonu(EditKONU->Text()) +
                         QStringLiteral("] [") +
                         QDateTime::fromMSecsSinceEpoch(TDkMailer::Saat()).toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) +
                         QStringLiteral("]/");
  QDir().mkpath(Klasor);
  if (DkGenel)
    DkGenel->FFormFiltreBasla(this, nullptr, T(QStringLiteral("Mail dosyaları hazırlanıyor.")));
  // Ends the busy display on every way out, also when an exception leaves the method.
  struct TBitir {
    TMailFormF *F;
    ~TBitir() {
      if (F->DkGenel)
        F->DkGenel->FFormFiltreBitir(F, nullptr);
    }
  } Bitir{this};
  bool Tamam = true;
  QStringList Kullanilan;
  // Two recipients of one address get a file each: the second "<address>_2.msg".
  auto DosyaAdi = [&Kullanilan, &Klasor](const QString &AAddress) {
    QString Ad = AAddress;
    // An address becomes a file name, so separators and control characters are replaced as in the
    // folder name.
    for (QChar &C : Ad)
      if (C == QLatin1Char('/') || C == QLatin1Char('\\') || C.unicode() < 0x20)
        C = QLatin1Char('_');
    QString Aday = Ad;
    // Names are compared in lower case, as some file systems don't tell case apart. After "x" an
    // "X" becomes "X_2", the next one "x_3".
    for (int N = 2; Kullanilan.contains(Aday.toLower()); ++N)
      Aday = Ad + QStringLiteral("_%1").arg(N);
    Kullanilan << Aday.toLower();
    return Klasor + Aday + QStringLiteral(".msg");
  };
  if (SrkMail) {
    QString Metin = EditALICI->Text();
    QStringList Liste = Metin.replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n'));
    // The sender's copy is one more recipient with a file of its own.
    if (CheckCOPY->Checked())
      Liste << EditSENDER->Text();
    for (const QString &L : Liste) {
      const QString A = L.trimmed();
      if (A.isEmpty())
        continue;
      MailHazirla(A);
      const QString Dosya = DosyaAdi(A);
      MailDLL->Kaydet(Dosya);
      // Whether the file exists is the test for a usable address. A single failure makes the
      // method return false, and ButtonGonderClick then sends nothing.
      if (!QFileInfo(Dosya).isFile()) {
        MemoHata->appendPlainText(T(QStringLiteral("Mail adresi hatalı olabilir.")) + A);
        Tamam = false;
      }
    }
  } else if (Ds) {
    // Keeps grids bound to Ds from following each row while the loop walks through the table.
    Ds->DisableControls();
    for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      bool IsOK = true;
      // The program can leave out a row by setting IsOK to false; that isn't counted as an error.
      if (Mailer && Mailer->BeforeMailDosya)
        Mailer->BeforeMailDosya(Ds, IsOK);
      if (!IsOK)
        continue;
      // The value of the first field identifies the row in the error list.
      const QString Ilk = Ds->FieldCount() ? Ds->Fields()[0]->AsString() : QString();
      TField *AlanE = Ds->FindField(EMailField);
      const QString A = AlanE ? AlanE->AsString().trimmed() : QString();
      // A row without an address is noted but leaves Tamam true, so the others are still sent. The
      // note makes the final message speak of errors.
      if (A.isEmpty()) {
        MemoHata->appendPlainText(QStringLiteral("Bilg.Kodu : ") + Ilk + QStringLiteral(" - Mail adresi belirtilmemis."));
        continue;
      }
      MailHazirla(A);
      const QString Dosya = DosyaAdi(A);
      MailDLL->Kaydet(Dosya);
      if (!QFileInfo(Dosya).isFile()) {
        MemoHata->appendPlainText(QStringLiteral("Bilg.Kodu : ") + Ilk + QStringLiteral(" - Mail adresi hatalı olabilir.") + A);
        Tamam = false;
      }
      QCoreApplication::processEvents();
    }
    Ds->First();
    Ds->EnableControls();
  }
  // Tells MailGonder which folder to send.
  GonderilecekDizin = Klasor;
  return Tamam;
}

// --- Sending --------------------------------------------------------------------------------------------

void TMailFormF::ButtonGonderClick() {
  // 1.
  Gonderilemeyenler = PageControl1->ActivePage() == TabGonderilemeyen;
  // Page and folder are read first, because step 2 changes the active page.
  QString Dizin;
  if (Gonderilemeyenler) {
    if (Gonderilmeyen_M->IsEmpty()) {
      Bilgi(T(QStringLiteral("Listelenmiş kayıt bulunamadı.")), GridGonderilmeyen);
      return;
    }
    const QString Konu = Gonderilmeyen_M->FieldByName(QStringLiteral("KONU"))->AsString();
    if (!Soru(Konu + T(QStringLiteral(" konulu gönderilemeyen mailler gönderilecektir.")) + QStringLiteral("\r\n") +
              T(QStringLiteral("Devam etmek istiyor musunuz?"))))
      return;
    // The stored files are sent as they are; the subject is set so that the check for an empty one
    // below passes.
    EditKONU->SetText(Konu);
    Dizin = Gonderilmeyen_M->FieldByName(QStringLiteral("DIZIN"))->AsString();
  }
  // 2.
  PageControl1->SetActivePage(TabMesaj);
  // Brings the button caption and the preview in line with the page just chosen.
  SayfaDegisti();
  // 3.
  if (auto *N = QNetworkInformation::loadDefaultBackend() ? QNetworkInformation::instance() : nullptr;
      N && N->reachability() == QNetworkInformation::Reachability::Disconnected) {
    // Only a definite "disconnected" stops the sending. When no network information is available N
    // is null, and an unknown state passes too.
    Bilgi(T(QStringLiteral("Aktif bir internet bağlantısı bulunamadı.")), BtnGonder);
    return;
  }
  const struct {
    TEdit *E;
    const char *M;
  } Kontroller[] = {{EditHOST, "Mail sunucu adresini giriniz."},
                    {EditSENDER, "Mail adresinizi giriniz."},
                    {EditUSER, "Kullanıcı adınızı giriniz."},
                    {EditPASS, "Kullanıcı parolanızı giriniz."},
                    {EditKONU, "Mail konusunu giriniz."}};
  // Checked in the order of the table; the first empty box is reported and gets the focus.
  for (const auto &K : Kontroller)
    if (K.E->Text().trimmed().isEmpty()) {
      // All boxes but the subject are in the header, which may be collapsed and must be open
      // before one of them can take the focus.
      if (K.E != EditKONU)
        SetHeaderColapse(false);
      Bilgi(T(QString::fromUtf8(K.M)), K.E);
      return;
    }
  if (SrkMail && EditALICI->Text().trimmed().isEmpty()) {
    SetHeaderColapse(false);
    Bilgi(T(QStringLiteral("Alıcı Mail adresini giriniz.")), EditALICI);
    return;
  }
  // 4.
  MemoHata->clear();
  if (!HTMLPartHazirla())
    return;
  // Starts the count for the spam pause and withdraws an earlier cancel; with GonderimIptal still
  // set the loop would end before its first mail.
  SendMailCount = 0;
  ProgressGonderim->SetPosition(0);
  ProgressGonderim->SetStatement(QString());
  GonderimIptal = false;
  // 5.
  if (Gonderilemeyenler)
    GonderilecekDizin = Dizin;
  else if (!MailDosyalariHazirla()) {
    Bilgi(T(QStringLiteral("Gönderilecek mail dosyaları hazırlanırken bazı hatalar tesbit edildi. Mail adresleri "
                           "yanlış girilmiş olabilir. Lütfen kontrol ediniz.")));
    return;
  }
  // 6.
  PostMessage(Handle(), WM_MAILGONDER);
  // The message is queued before the panel is shown, so the sending runs while its window is up,
  // and MailGonder can close that window at the end. Without DkGenel there is no panel, but the
  // message starts the sending just the same.
  if (DkGenel)
    DkGenel->PanelFormGoster(PanelGonderim, T(QStringLiteral("Bekleyiniz")), false, false, false);
}

void TMailFormF::WndProc(TMessage &Message) {
  // Starts the sending and isn't passed on to the base class.
  if (Message.Msg == WM_MAILGONDER) {
    MailGonder();
    return;
  }
  TForm::WndProc(Message);
}

void TMailFormF::MailGonder() {
  // 1.
  BasariliGonderimLst.clear();
  LabelGonderim->SetCaption(T(QStringLiteral("Gönderiliyor")) + QStringLiteral("..."));
  // The list is read from the folder and not taken over from the preparation, so new mails and
  // unsent ones of an earlier run are handled alike. It is sorted by file name.
  MailListesi.clear();
  for (const QFileInfo &I : QDir(GonderilecekDizin).entryInfoList({QStringLiteral("*.msg")}, QDir::Files, QDir::Name))
    MailListesi << I.filePath();
  ProgressGonderim->SetMax(MailListesi.size());
  // 2.
  MailDLL->Ayarla(EditPORT->Text().toInt(), EditHOST->Text().trimmed(), EditUSER->Text(), EditPASS->Text(),
                  CheckSSL->Checked(), -1);
  // 3.
  for (int I = 0; I < MailListesi.size(); ++I) {
    // The flag can change only while this loop lets events run, in processEvents or during the
    // pause. A mail already being sent is finished first.
    if (GonderimIptal)
      break;
    // False means the server can't be used at all; this file and the ones after it stay in the
    // folder for the unsent page.
    if (!MailDosyaGonder(I))
      break;
    // Counts mails dealt with, including those the server refused.
    ProgressGonderim->SetPosition(I + 1);
    ProgressGonderim->SetStatement(QStringLiteral("%1/%2").arg(I + 1).arg(MailListesi.size()));
    QCoreApplication::processEvents();
    // No pause after the last mail.
    if (I < MailListesi.size() - 1)
      SpamBekle();
  }
  // 4.
  if (MailDLL->DLLHandle())
    MailDLL->Disconnect(true);
  // The folder goes only when no message is left in it; otherwise it is the entry shown on the
  // unsent page.
  if (QDir(GonderilecekDizin).entryList({QStringLiteral("*.msg")}, QDir::Files).isEmpty())
    QDir(GonderilecekDizin).removeRecursively();
  // 5.
  if (MailDLL->DLLHandle() && MailDLL->Connected()) {
    MailDLL->Disconnect(false);
    MailDLL->Disconnect(true);
  }
  // The memo also holds notes from the preparation, such as rows without an address, so this can
  // be reached although every file was sent.
  if (!MemoHata->toPlainText().trimmed().isEmpty()) {
    Bilgi(T(QStringLiteral("Gönderim tamamlandı fakat bazı hatalar oluştu.")));
    PageControl1->SetActivePage(TabHatalar);
  } else
    Bilgi(T(QStringLiteral("Gönderim tamamlandı.")));
  // The callback gets the full list, including files not tried after a cancel, and beside it those
  // that were sent.
  if (Mailer && Mailer->OnBitti)
    Mailer->OnBitti(MailListesi, BasariliGonderimLst);
  // When the panel still sits on this form, window() returns the form itself, and a modal result
  // would close the mail form instead of the panel.
  if (auto *F = dynamic_cast<TForm *>(PanelGonderim->window()); F && F != this)
    F->SetModalResult(mrOk);
}

// Returns whether the loop may go on. Trouble with the server or the login would hit every further
// mail and ends it; an error that concerns one mail is only noted.
bool TMailFormF::MailDosyaGonder(int AIndex) {
  const QString Dosya = MailListesi.at(AIndex);
  MailDLL->Yukle(Dosya);
  if (MailDLL->DLLHandle())
    MailDLL->Connect();
  // An empty text means the mail was sent.
  const QString Hata = MailDLL->Gonder().trimmed();
  bool Devam = true;
  if (Hata.isEmpty()) {
    BasariliGonderimLst << Dosya;
  } else if (Hata.contains(QLatin1String("Host Not Found")) || Hata.contains(QLatin1String("Socket Error"))) {
    const QString M = T(QStringLiteral("Mail sunucusuna bağlanılamadı."));
    Bilgi(M);
    MemoHata->appendPlainText(M + QStringLiteral("\r\n") + Hata);
    // Returning here, before the file is deleted, keeps the mail for another try. The login
    // failure below does the same.
    return false;
  } else if (Hata.toUpper().contains(QLatin1String("AUTHORIZATION")) || Hata.toUpper().contains(QLatin1String("PASSWORD"))) {
    const QString M = T(QStringLiteral("Geçersiz kullanıcı adı veya parolası."));
    Bilgi(M);
    MemoHata->appendPlainText(M + QStringLiteral("\r\n") + Hata);
    return false;
  } else {
    QString Alici = QFileInfo(Dosya).fileName();
    // Cuts off ".msg", so the error line begins with the recipient: "x1.msg" gives "x1".
    Alici.chop(4);
    MemoHata->appendPlainText(Alici + QStringLiteral(" - Hata : ") + Hata);
  }
  // Refused mails count for the spam pause too.
  ++SendMailCount;
  // Also deleted after an error of its own, so such a mail doesn't return on the unsent page; the
  // line in the error list is what remains of it.
  QFile::remove(Dosya);
  return Devam;
}

void TMailFormF::SpamBekle() {
  // An empty box or text that isn't a number gives 0, which switches the pause off below.
  const int Bekleme = EditBEKLEME->Text().toInt();
  const int Adet = EditSPAMADET->Text().toInt();
  // With a count of 10 and a time of 30, the tenth mail is followed by a pause of 30 seconds and
  // the count starts again. GroupSpam has to be visible within the form, so there is no pause in
  // address mode or under a collapsed header.
  if (Bekleme <= 0 || Adet <= 0 || GonderimIptal || !GroupSpam->isVisibleTo(this) || SendMailCount < Adet)
    return;
  SendMailCount = 0;
  const std::int64_t Basla = TDkMailer::Saat();
  const std::int64_t Sure = std::int64_t(Bekleme) * 1000;
  while (!GonderimIptal) {
    const std::int64_t Gecen = TDkMailer::Saat() - Basla;
    if (Gecen > Sure) {
      LabelGonderim->SetCaption(T(QStringLiteral("Gönderiliyor")) + QStringLiteral("..."));
      break;
    }
    // After 12 of 30 seconds this shows 00:00:18.
    LabelGonderim->SetCaption(T(QStringLiteral("Spam koruması bekleme süresi")) + QStringLiteral(" (") +
                              T(QStringLiteral("Kalan Süre")) + QStringLiteral(" : ") +
                              QTime(0, 0).addMSecs(int(Sure - Gecen)).toString(QStringLiteral("HH:mm:ss")) +
                              QStringLiteral(")"));
    // Short steps keep the remaining time current and let a cancel end the pause without waiting
    // for its full length.
    TDkMailer::Bekle(500);
  }
}

void TMailFormF::IptalClick() {
  if (!Soru(T(QStringLiteral("Mail gönderimi iptal edilecektir.")) + QStringLiteral("\r\n") +
            T(QStringLiteral("Devam etmek istiyor musunuz?"))))
    return;
  // Only the flag is set; MailGonder is still running underneath and ends at its next check. The
  // panel's window closes at once.
  GonderimIptal = true;
  if (auto *F = dynamic_cast<TForm *>(PanelGonderim->window()); F && F != this)
    F->SetModalResult(mrCancel);
}

// --- The unsent list ------------------------------------------------------------------------------------

void TMailFormF::GonderilemeyenleriListele() {
  // Rebuilds the table from the folders on disk, which are the only record of unsent mails.
  MailTabloBosalt(Gonderilmeyen_M);
  const QString Kok = MailKokDizini();
  if (!QDir(Kok).exists())
    return;
  if (DkGenel)
    DkGenel->FFormFiltreBasla(this, nullptr, T(QStringLiteral("Mailler taranıyor.")));
  for (const QFileInfo &K : QDir(Kok).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const int Adet = int(QDir(K.filePath()).entryList({QStringLiteral("*.msg")}, QDir::Files).size());
    // Folders without a message are removed while listing, so an empty one left over from an
    // earlier run doesn't show up.
    if (Adet == 0) {
      QDir(K.filePath()).removeRecursively();
      continue;
    }
    const QString Ad = K.fileName();
    QString Konu, Kalan = Ad;
    // From "[Offer] [yyyy_MM_dd_hh_mm_ss]" the first pair of brackets gives the subject "Offer";
    // it is cut out, and the time is left once the other brackets and the blanks are gone. Without
    // a closing bracket everything after "[" is the subject.
    if (Ad.contains(QLatin1Char('['))) {
      const qsizetype A = Ad.indexOf(QLatin1Char('[')), B = Ad.indexOf(QLatin1Char(']'));
      Konu = B > A ? Ad.mid(A + 1, B - A - 1) : Ad.mid(A + 1);
      Kalan = Ad;
      Kalan.remove(A, (B > A ? B : A) - A + 1);
    }
    Kalan.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    Kalan = Kalan.trimmed();
    // Positions count from 1: the year stands at 1, the month at 6, the day at 9, then hour,
    // minute and second at 12, 15 and 18. Anything that isn't a number gives 0.
    auto Sayi = [&Kalan](int AFrom, int ALen) {
      bool Ok = false;
      const int V = Kalan.mid(AFrom - 1, ALen).toInt(&Ok);
      return Ok ? V : 0;
    };
    const QDateTime Tarih(QDate(Sayi(1, 4), Sayi(6, 2), Sayi(9, 2)), QTime(Sayi(12, 2), Sayi(15, 2), Sayi(18, 2)));
    try {
      Gonderilmeyen_M->Append();
      Gonderilmeyen_M->FieldByName(QStringLiteral("ADET"))->SetAsInteger(Adet);
      Gonderilmeyen_M->FieldByName(QStringLiteral("DIZIN"))->SetAsString(K.filePath() + QLatin1Char('/'));
      Gonderilmeyen_M->FieldByName(QStringLiteral("KONU"))->SetAsString(Konu.left(50));
      // A folder named differently gives no valid time; it is still listed, with TARIH left empty.
      if (Tarih.isValid())
        Gonderilmeyen_M->FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(QDateTimeToDateTime(Tarih));
      Gonderilmeyen_M->Post();
    } catch (const std::exception &) {
      // Takes back the half-filled row, so the next Append starts clean and one bad folder doesn't
      // end the list.
      Gonderilmeyen_M->Cancel();
    }
  }
  Gonderilmeyen_M->First();
  if (DkGenel)
    DkGenel->FFormFiltreBitir(this, nullptr);
}

void TMailFormF::GonderilemeyenleriTemizle() {
  if (!Soru(T(QStringLiteral("Gönderilemeyen mailler listesi temizlenecektir.")) + QStringLiteral("\r\n") +
            T(QStringLiteral("Devam etmek istiyor musunuz?"))))
    return;
  const QString Kok = MailKokDizini();
  if (DkGenel)
    DkGenel->FFormFiltreBasla(this, nullptr, T(QStringLiteral("Mailler temizleniyor.")));
  // Deletes each folder with all messages in it, not just the row selected in the list.
  for (const QFileInfo &K : QDir(Kok).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(K.filePath()).removeRecursively();
  if (DkGenel)
    DkGenel->FFormFiltreBitir(this, nullptr);
  GonderilemeyenleriListele();
}

void TMailFormF::AdresleriDuzenle() {
  QStringList L;
  // Semicolons and white space both separate, and empty parts are dropped: "x1; x2 x3" gives three
  // lines. The OK button joins them with semicolons again.
  for (const QString &P : EditALICI->Text().split(QRegularExpression(QStringLiteral("[;\\s]")), Qt::SkipEmptyParts))
    L << P;
  MemoAdresler->SetLines(L);
  if (DkGenel)
    DkGenel->PanelFormGoster(PanelAdresler, Caption(), false, false, false);
}

// --- Settings -------------------------------------------------------------------------------------------

void TMailFormF::AyarlariYukle() {
  // The placement storage (everything but the password).
  if (DkGenel) {
    FYerlesimDeposu->SetFileName(DkGenel->IniDizini() + QStringLiteral("MailFormF.ini"));
    FYerlesim->RestoreFormPlacement();
    const QList<std::pair<const char *, TEdit *>> Metinler = {{"HOST", EditHOST},        {"SENDER_MAIL", EditSENDER},
                                                                {"USER_NAME", EditUSER},   {"PORT", EditPORT},
                                                                {"WAIT_TIME", EditBEKLEME}, {"SEND_MAIL_COUNT", EditSPAMADET},
                                                                {"DISPLAY_NAME", EditDISPLAY}};
    // An empty stored value leaves the box as it is, so the port keeps its default 25.
    for (const auto &[A, E] : Metinler) {
      const QString V = FYerlesim->StoredValue(QString::fromLatin1(A));
      if (!V.isEmpty())
        E->SetText(V);
    }
    for (const auto &[A, C] : QList<std::pair<const char *, TCheckBox *>>{{"COPY_MAIL", CheckCOPY}, {"SSL", CheckSSL}}) {
      const QString V = FYerlesim->StoredValue(QString::fromLatin1(A));
      if (!V.isEmpty())
        C->SetChecked(V == QLatin1String("True"));
    }
    const QString Modu = FYerlesim->StoredValue(QStringLiteral("MAIL_EDITOR"));
    // Limited to the three modes that exist. Address mode keeps the plain text SirketMailAyarla
    // has chosen.
    if (!Modu.isEmpty() && !SrkMail)
      SetEditorModu(qBound(0, Modu.toInt(), 2));
  }
  // The settings file.
  if (StorageFileName.isEmpty())
    return;
  // Asked before the storage is opened on this name, so that opening it can't change the answer.
  const bool Vardi = QFileInfo::exists(StorageFileName);
  FStorage = std::make_unique<TDkStorage>();
  // These names must match the ones read below and written in AyarlariKaydet. Only the password is
  // marked to be stored encoded.
  for (const char *A : {"HOST", "PORT", "SSL", "SENDER_MAIL", "DISPLAY_NAME", "USER_NAME", "USER_PASS", "COPY_MAIL",
                        "READ_CONFIRM", "SEND_MAIL_COUNT", "WAIT_TIME", "MAIL_EDITOR", "RCV_MAIL"}) {
    TStoredValue *V = FStorage->StoredValues()->Add();
    V->Name = QString::fromLatin1(A);
    V->Encode = V->Name == QLatin1String("USER_PASS");
  }
  FStorage->SetFileName(StorageFileName);
  FStorage->SetActive(true);
  // With no file yet, the boxes keep the values of the placement storage. The storage is already
  // active, so closing the form writes the file.
  if (!Vardi)
    return;
  auto D = [this](const char *A) { return FStorage->GetStoredValue(QString::fromLatin1(A)).toString(); };
  // These values come second and win over the placement storage. Unlike there, an empty value
  // empties the box; only the port falls back to 25 and the editor to mode 0.
  EditHOST->SetText(D("HOST"));
  EditPORT->SetText(D("PORT").isEmpty() ? QStringLiteral("25") : D("PORT"));
  CheckSSL->SetChecked(D("SSL") == QLatin1String("True"));
  EditSENDER->SetText(D("SENDER_MAIL"));
  EditDISPLAY->SetText(D("DISPLAY_NAME"));
  EditUSER->SetText(D("USER_NAME"));
  EditPASS->SetText(D("USER_PASS"));
  CheckCOPY->SetChecked(D("COPY_MAIL") == QLatin1String("True"));
  CheckREAD->SetChecked(D("READ_CONFIRM") == QLatin1String("True"));
  EditSPAMADET->SetText(D("SEND_MAIL_COUNT"));
  EditBEKLEME->SetText(D("WAIT_TIME"));
  if (!SrkMail)
    SetEditorModu(qBound(0, D("MAIL_EDITOR").isEmpty() ? 0 : D("MAIL_EDITOR").toInt(), 2));
}

void TMailFormF::AyarlariKaydet() {
  auto B = [](bool A) { return A ? QStringLiteral("True") : QStringLiteral("False"); };
  // The two stores are written independently, each only if AyarlariYukle has opened it.
  if (DkGenel && !FYerlesimDeposu->FileName().isEmpty()) {
    FYerlesim->SetStoredValue(QStringLiteral("HOST"), EditHOST->Text());
    FYerlesim->SetStoredValue(QStringLiteral("SENDER_MAIL"), EditSENDER->Text());
    FYerlesim->SetStoredValue(QStringLiteral("USER_NAME"), EditUSER->Text());
    FYerlesim->SetStoredValue(QStringLiteral("PORT"), EditPORT->Text());
    FYerlesim->SetStoredValue(QStringLiteral("COPY_MAIL"), B(CheckCOPY->Checked()));
    FYerlesim->SetStoredValue(QStringLiteral("SSL"), B(CheckSSL->Checked()));
    FYerlesim->SetStoredValue(QStringLiteral("WAIT_TIME"), EditBEKLEME->Text());
    FYerlesim->SetStoredValue(QStringLiteral("SEND_MAIL_COUNT"), EditSPAMADET->Text());
    FYerlesim->SetStoredValue(QStringLiteral("MAIL_EDITOR"), QString::number(EditorModu()));
    FYerlesim->SetStoredValue(QStringLiteral("DISPLAY_NAME"), EditDISPLAY->Text());
    try {
      FYerlesim->SaveFormPlacement();
    } catch (const std::exception &) {
    }
  }
  if (!FStorage || !FStorage->Active())
    return;
  FStorage->SetStoredValue(QStringLiteral("HOST"), EditHOST->Text());
  FStorage->SetStoredValue(QStringLiteral("PORT"), EditPORT->Text());
  FStorage->SetStoredValue(QStringLiteral("SSL"), B(CheckSSL->Checked()));
  FStorage->SetStoredValue(QStringLiteral("SENDER_MAIL"), EditSENDER->Text());
  FStorage->SetStoredValue(QStringLiteral("DISPLAY_NAME"), EditDISPLAY->Text());
  FStorage->SetStoredValue(QStringLiteral("USER_NAME"), EditUSER->Text());
  // The password goes only into this file, never into the placement storage above.
  FStorage->SetStoredValue(QStringLiteral("USER_PASS"), EditPASS->Text());
  FStorage->SetStoredValue(QStringLiteral("COPY_MAIL"), B(CheckCOPY->Checked()));
  FStorage->SetStoredValue(QStringLiteral("READ_CONFIRM"), B(CheckREAD->Checked()));
  FStorage->SetStoredValue(QStringLiteral("SEND_MAIL_COUNT"), EditSPAMADET->Text());
  FStorage->SetStoredValue(QStringLiteral("WAIT_TIME"), EditBEKLEME->Text());
  FStorage->SetStoredValue(QStringLiteral("MAIL_EDITOR"), QString::number(EditorModu()));
  FStorage->SetStoredValue(QStringLiteral("RCV_MAIL"), QString());
  try {
    FStorage->SaveValues();
  } catch (const std::exception &) {
  }
}
