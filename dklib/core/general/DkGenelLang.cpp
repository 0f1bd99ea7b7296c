// Translation of texts: the routine _ and its escaping, the language check, the
// installer's language choice and the developer's collection of untranslated texts.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/general/DkStorageU.h"
#include "dklib/core/general/FileSearchU.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Forms.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/vcl/Application.h"
#include "dklib/core/general/DkMessagesU.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Turns texts into one-line keys, looks them up through the shared FileSearch object and turns the
// answers back into display text. Without that object a text comes back in its own language, only
// decoded. The collecting run opens the main form's menu items one by one, writes the sort field
// names of each opened form into a name=value file and keeps its progress in a work list on disk,
// so that an interrupted run can go on. VeritabaniDilIslemi is up for as long as that run lasts.
QString TDkGenelCmp::LangStrEncode(const QString &Value) {
  QString R;
  R.reserve(Value.size());
  for (int I = 0; I < Value.size(); ++I) {
    const QChar C = Value.at(I);
    // "\r\n", a lone "\r" and a lone "\n" each give a single "^M", so the key does not depend on
    // the kind of line break: "&Aç\r\nKapat" becomes "Aç^MKapat".
    if (C == QLatin1Char('\r')) {
      R += QStringLiteral("^M");
      if (I + 1 < Value.size() && Value.at(I + 1) == QLatin1Char('\n'))
        ++I;
    } else if (C == QLatin1Char('\n')) {
      R += QStringLiteral("^M");
    } else if (C == QLatin1Char('\'')) {
      R += QStringLiteral("^T");
    } else if (C != QLatin1Char('&')) {
      R += C;
    }
  }
  return R;
}

// Not an exact reverse of LangStrEncode: a "^M" comes back as "\r\n" whatever break it stood for,
// and a dropped "&" does not return.
QString TDkGenelCmp::LangStrDecode(const QString &Value) {
  QString R = Value;
  R.replace(QStringLiteral("^M"), QStringLiteral("\r\n"));
  R.replace(QStringLiteral("^T"), QStringLiteral("'"));
  return R;
}

QString TDkGenelCmp::_(const QString &Value) const {
  if (!FileSearch)
    return LangStrDecode(Value);
  // Find leaves its answer in FileSearch, so DonusDegeri must be read before any other search. A
  // "^M" already written in Value passes through the encoding unchanged and gives the same key as
  // a real line break.
  FileSearch->Find(LangStrEncode(Value), true);
  return LangStrDecode(FileSearch->DonusDegeri());
}

void TDkGenelCmp::ControlDilYukle(TComponent *Control) {
  if (FileSearch)
    FileSearch->DilDosyasiYukle(Control, false);
}

bool TDkGenelCmp::TurkceAraYuz() const {
  // Without a language file the program speaks its own language, Turkish.
  if (!FileSearch || FileSearch->LangFileKey().isEmpty())
    return true;
  const QString Name = FileSearch->LangFileKey();
  // The comparison is case-sensitive: a key with capital letters does not count as Turkish.
  // CepTelKontrol depends on this answer too.
  return Name == QStringLiteral("türkçe.lng") || Name == QStringLiteral("turkce.lng");
}

void TDkGenelCmp::IlkCalistirmaDilAyarla(TObject *StoredComp, const QString &FieldName) {
  const QString IniName = FindFileIgnoringCase(ProgramFolder(), QStringLiteral("SelectedLang.Ini"));
  if (!QFileInfo(IniName).isFile())
    return;
  TStringList Lines;
  Lines.LoadFromFile(IniName);
  const QString Lang = Lines.Values(QStringLiteral("LANGUAGEFILE"));
  // The kind of store decides how the value is written; each branch also saves at once, because
  // the installer's file is deleted below. With the file gone, later starts leave the user's own
  // choice alone.
  if (auto *Storage = dynamic_cast<TDkStorage *>(StoredComp)) {
    Storage->SetStoredValue(FieldName, Lang);
    Storage->SaveValues();
  } else if (auto *Form = dynamic_cast<TJvFormStorage *>(StoredComp)) {
    Form->SetStoredValue(FieldName, Lang);
    Form->SaveFormPlacement();
  } else if (auto *Ini = dynamic_cast<TCustomIniFile *>(StoredComp)) {
    Ini->WriteString(QString(), FieldName, Lang);
    Ini->UpdateFile();
  }
  QFile::remove(IniName);
}

QString TDkGenelCmp::DeveloperLangMarkerFile() {
  return QDir::homePath() + QStringLiteral("/Dolmatek/programci_dil_dosyasi.txt");
}

void TDkGenelCmp::VeritabaniDilDosyasiCikarTek(const QString &DosyaAdi, TComponent *Form) {
  if (!Form || !QFileInfo::exists(DeveloperLangMarkerFile()))
    return;
  TComponent *Host = Form->FindComponent(QStringLiteral("FR_FilterSort1"));
  if (!Host)
    Host = Form;
  auto *Combo = dynamic_cast<QComboBox *>(Host->FindComponent(QStringLiteral("ComboSIRA2")));
  if (!Combo)
    return;

  // Names from earlier forms are loaded first, so the file grows from call to call, and a name
  // already in it keeps its translation.
  TStringList List;
  if (QFileInfo::exists(DosyaAdi))
    List.LoadFromFile(DosyaAdi);
  auto AddName = [&List](const QString &AName) {
    if (AName.isEmpty() || List.IndexOfName(AName) >= 0)
      return;
    List.Add(AName + QStringLiteral("= "));
  };
  // The entry at index 0 is left out.
  for (int I = 1; I < Combo->count(); ++I) {
    const QString Item = Combo->itemText(I);
    if (Item.contains(QStringLiteral("OZELALANTANIM_")))
      continue;
    AddName(Item);
    // The part before the first "." is collected as a name of its own: "CARI.ADI" adds "CARI.ADI"
    // and "CARI".
    const int Dot = Item.indexOf('.');
    if (Dot >= 0)
      AddName(Item.left(Dot));
  }
  List.SaveToFile(DosyaAdi, TEncoding::UTF8);
}

QString TDkGenelCmp::VeritabaniDilIsListesi() { return QDir::homePath() + QStringLiteral("/dil_dosyasi_menuler.txt"); }

void TDkGenelCmp::VeritabaniDilDosyasiCikarToplu(const QString &DosyaAdi) {
  TForm *Ana = ApplicationMainForm();
  if (!Ana)
    return;
  VeritabaniDilIslemi = true;
  // A run that breaks off with an error lowers the flag too: left up, the main form would
  // keep that error and every later one to itself. The work list stays for the next run.
  struct TFlagDown {
    bool &Flag;
    ~TFlagDown() { Flag = false; }
  } FlagDown{VeritabaniDilIslemi};
  const QString IsListesi = VeritabaniDilIsListesi();
  // 1. The work list: resumed, or made from the menu items with a click handler.
  TStringList Liste;
  // An existing work list means an earlier run did not finish; its output file is then kept and
  // added to. Only a fresh run deletes the old output.
  if (QFileInfo::exists(IsListesi)) {
    Liste.LoadFromFile(IsListesi);
  } else {
    for (int I = 0; I < Ana->ComponentCount(); ++I)
      if (auto *M = dynamic_cast<TMenuItem *>(Ana->Components(I)))
        if (M->OnClick && M->Name() != QStringLiteral("YYeniUretimYapParcalama1"))
          Liste.Add(M->Name());
    QFile::remove(DosyaAdi);
    Liste.SaveToFile(IsListesi, TEncoding::UTF8);
  }
  // 2. One item at a time; the list is saved after each.
  while (Liste.Count() > 0) {
    try {
      if (auto *M = dynamic_cast<TMenuItem *>(Ana->FindComponent(Liste[0], Qt::CaseSensitive)))
        M->Click();
    } catch (...) {
      // A form that fails to open is skipped.
    }
    if (TForm *Child = Ana->ActiveMDIChild()) {
      ::SendMessage(Child->Handle(), WM_DEFAULTAYARYUKLE, 0, 0);
      VeritabaniDilDosyasiCikarTek(DosyaAdi, Child);
      // Close may leave the form waiting for a deferred delete, which Qt's ordinary event
      // processing can pass over inside a running handler. Sending those events here frees the
      // form before the next menu item opens another.
      Child->Close();
      if (Application)
        Application->ProcessMessages();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The item leaves the list only after its form is done, so a run that ends halfway repeats it.
    // That does no harm, as known names are not added twice.
    Liste.Delete(0);
    Liste.SaveToFile(IsListesi, TEncoding::UTF8);
  }
  // 3. The texts added by hand, then the end.
  const QString Ekler = QFileInfo(DosyaAdi).absolutePath() + QStringLiteral("/Database_Ekler.lng");
  if (QFileInfo::exists(Ekler)) {
    TStringList Sonuc, Ek;
    if (QFileInfo::exists(DosyaAdi))
      Sonuc.LoadFromFile(DosyaAdi);
    Ek.LoadFromFile(Ekler);
    Sonuc.AddStrings(&Ek);
    Sonuc.SaveToFile(DosyaAdi, TEncoding::UTF8);
  }
  // The flag goes down before the closing message, not only when the method returns. Removing the
  // work list marks the run as complete.
  VeritabaniDilIslemi = false;
  QFile::remove(IsListesi);
  MesajBilgiB(_(QStringLiteral("İşlem tamamlandı.")));
}
