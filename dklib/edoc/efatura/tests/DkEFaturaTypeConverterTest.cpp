// The integrators' answers as result objects: the date, time and amount readers, the
// DTP records, the EDM and İzibiz records with their status texts and user lists, and
// the registered e-despatch users.
#include "dklib/edoc/efatura/DkEFaturaTypeConverterU.h"
#include "dklib/edoc/efatura/DkEFaturaTypeConverter_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEIrsaliyeTypeConverterU.h"

#include "dklib/edoc/common/tests/TestLocale.h"
#include "platform/net/SoapClient.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace DkEFaturaU;
using namespace DkEFaturaTypeConverterU;

namespace {

// The answer element of an XML text.
Net::TSoapNode Tree(const QByteArray &AXml) {
  // The fragment goes through the real reply reader inside a SOAP 1.1 envelope, so the converters
  // get the same kind of tree as from a service. 200 is the HTTP status that goes with the answer.
  return Net::SoapReadReply("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + AXml +
                                "</s:Body></s:Envelope>",
                            200);
}

} // namespace

TEST(DkEFConverterParsers, DateAndTimeTexts) {
  // A TDateTime is a floating-point number, a day count with the time as its fraction, so the
  // comparison allows for rounding in the last digits. The fraction .250 is read as 250
  // milliseconds.
  EXPECT_DOUBLE_EQ(DateTimeTextToDateTime(QStringLiteral("2024-03-05T14:07:09.250")),
                   EncodeDateTime(2024, 3, 5, 14, 7, 9, 250));
  EXPECT_DOUBLE_EQ(DateTimeTextToDateTime(QStringLiteral("2024-03-05")), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(DateTimeTextToDateTime(QStringLiteral("14:07:09")), EncodeTime(14, 7, 9, 0));
  // Blanks at both ends and around the T are accepted.
  EXPECT_DOUBLE_EQ(DateTimeTextToDateTime(QStringLiteral(" 2024-03-05 T 14:07:09 ")),
                   EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  // Refused are a zone offset and a Z, month 13, a time without seconds, a letter among the
  // digits, a fraction of four digits and slashes in the date. The zone is refused rather than
  // dropped, so a time is never silently taken as local.
  for (const char *Bad : {"2024-03-05T14:07:09+03:00", "2024-03-05T14:07:09Z", "2024-13-05", "14:07", "14:7x:09",
                          "2024-03-05T14:07:09.1000", "2024/03/05"})
    EXPECT_THROW(DateTimeTextToDateTime(QString::fromUtf8(Bad)), EConvertError) << Bad;
  // Blank text means no date and gives 0 instead of an exception. Callers can tell a missing date,
  // 0, from a malformed one, which throws.
  EXPECT_EQ(TextToDateTime(QStringLiteral("   ")), 0);
  EXPECT_EQ(TimeTextToTime(QString()), 0);
  EXPECT_EQ(XSDateTimeValue(QString()), 0);
  // XSDateTimeValue is the lenient reader: malformed text gives 0 here, where
  // DateTimeTextToDateTime throws EConvertError.
  EXPECT_EQ(XSDateTimeValue(QStringLiteral("dün")), 0);
  EXPECT_DOUBLE_EQ(XSDateTimeValue(QStringLiteral("2024-03-05")), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(XSDateTimeValue(QStringLiteral("14:07:09")), EncodeTime(14, 7, 9, 0));
  // The copies of the despatch converters read alike.
  EXPECT_DOUBLE_EQ(DkEIrsaliyeTypeConverterU::TextToDateTime(QStringLiteral("2024-03-05T14:07:09.250")),
                   EncodeDateTime(2024, 3, 5, 14, 7, 9, 250));
  // A zone offset has to be refused here too, so a change to one of the two readers needs the same
  // change in the other.
  EXPECT_THROW(DkEIrsaliyeTypeConverterU::DateTimeTextToDateTime(QStringLiteral("2024-03-05T14:07:09+03:00")),
               EConvertError);
}

TEST(DkEFConverterParsers, AmountsWhateverTheDecimalSeparator) {
  for (bool Turkish : {true, false}) {
    // The locale object lives for one pass of the loop, so the same texts are read once under
    // Turkish settings and once under the others.
    TTestLocale L(Turkish);
    // The services write a dot as decimal separator. 1234.50 has to give 1234.5 even where the
    // locale's own separator is a comma.
    EXPECT_DOUBLE_EQ(double(StrToAmount(QStringLiteral("1234.50"), 0)), 1234.5) << Turkish;
    // The second argument is the value returned for text that is no number, so abc gives 7.
    EXPECT_DOUBLE_EQ(double(StrToAmount(QStringLiteral("abc"), 7)), 7);
    EXPECT_DOUBLE_EQ(double(StrToAmount(QString(), 0)), 0);
  }
  // A comma as thousands separator where the comma is the decimal separator: no number.
  TTestLocale L(true);
  // The fallback is -1 so that it cannot be mistaken for a parsed amount: neither 1234.5 nor
  // 1.2345 comes out, the text is refused as a whole.
  EXPECT_DOUBLE_EQ(double(StrToAmount(QStringLiteral("1,234.50"), -1)), -1);
}

TEST(DkEFConverterParsers, UpperASCIIAndCurrencies) {
  // Turkish letters become their plain capitals: ğ gives G, ş gives S, and the dotless ı gives I.
  EXPECT_EQ(ToUpperASCII(QStringLiteral("Iğdır Şube")), QStringLiteral("IGDIR SUBE"));
  // Both İ and ı end as I. Letters outside the Turkish set are left alone: é keeps its small form,
  // as do the hyphen and the digit.
  EXPECT_EQ(ToUpperASCII(QStringLiteral("çöüİı-é1")), QStringLiteral("COUII-é1"));
  const QString Apostrophe = ToUpperASCII(QStringLiteral("a'b"));
  // An apostrophe is replaced by the character with code 0 and not removed, so the length stays 3.
  // A QString may hold such a character, but code that treats the text as a C string would stop at
  // it.
  EXPECT_EQ(Apostrophe.size(), 3);
  EXPECT_EQ(Apostrophe[1], QChar(0));
  // The currency number is an index into a list that starts at 0.
  EXPECT_EQ(CurrencyCodeText(0), QStringLiteral("AED"));
  EXPECT_EQ(CurrencyCodeText(147), QStringLiteral("USD"));
  EXPECT_EQ(CurrencyValue(QStringLiteral("TRY")), 141);
  // 168 is the last valid index; 169 and -1 give an empty text instead of reading outside the
  // list.
  EXPECT_EQ(CurrencyCodeText(168), QStringLiteral("ZWD"));
  EXPECT_EQ(CurrencyCodeText(169), QString());
  EXPECT_EQ(CurrencyCodeText(-1), QString());
  // Name to number and back has to return the same name, which breaks if the two directions ever
  // use lists in a different order.
  EXPECT_EQ(CurrencyCodeText(CurrencyValue(QStringLiteral("TRY"))), QStringLiteral("TRY"));
  EXPECT_EQ(CurrencyCodeText(CurrencyValue(QStringLiteral("EUR"))), QStringLiteral("EUR"));
}

TEST(DkEFConverterDTP, EnvelopeArchiveAndInfoRecords) {
  // %1 stands for the service result, so the accepted and the refused answer differ in that one
  // word and in nothing else.
  const QByteArray Envelope =
      "<SendInvoiceDataResult><ErrorCode>7</ErrorCode><ServiceResult>%1</ServiceResult>"
      "<ServiceResultDescription>Açıklama</ServiceResultDescription><InstanceIdentifier>I1</InstanceIdentifier>"
      "<Source>S</Source><Invoices>"
      "<InvoiceStateResult><ServiceResult>Successful</ServiceResult><UUID>U1</UUID><InvoiceId>A1</InvoiceId>"
      "<StatusCode>1300</StatusCode><StatusDescription>SEND - SUCCEED</StatusDescription></InvoiceStateResult>"
      "<InvoiceStateResult><ServiceResult>Error</ServiceResult><UUID>U2</UUID><ErrorCode>5</ErrorCode>"
      "</InvoiceStateResult></Invoices></SendInvoiceDataResult>";
  QByteArray Ok = Envelope, Bad = Envelope;
  Ok.replace("%1", "Successful");
  Bad.replace("%1", "Error");
  // The reading has two steps: the Read function turns the XML tree into a plain DTP record, and
  // the DTPTo function turns that record into the result object the caller owns.
  const auto E = DTPToEnvelopeState(ReadDTPEnvelopeState(Tree(Ok)));
  EXPECT_EQ(E->ServiceResult, Successful);
  EXPECT_EQ(E->ErrorCode, 7);
  ASSERT_EQ(E->Invoices.size(), 2u);
  // The DTP code goes through unchanged, although the status text beside it is one of the kind
  // that the EDM converter below turns into a code of its own.
  EXPECT_EQ(E->Invoices[0]->StatusCode, 1300); // kept as it comes
  EXPECT_EQ(E->Invoices[0]->StatusDescription, QStringLiteral("SEND - SUCCEED"));
  // Each invoice has its own result: the second is in error inside an envelope that succeeded.
  EXPECT_EQ(E->Invoices[1]->ServiceResult, Error);
  EXPECT_EQ(E->Invoices[1]->ErrorCode, 5);
  // An error envelope carries no invoice states; the e-archive one keeps them.
  EXPECT_TRUE(DTPToEnvelopeState(ReadDTPEnvelopeState(Tree(Bad)))->Invoices.empty());
  // The same refused answer as in the line above, so the difference between no states and two
  // states comes from the converter alone.
  const auto A = DTPToEArchiveState(ReadDTPEnvelopeState(Tree(Bad)));
  EXPECT_EQ(A->ServiceResult, Error);
  EXPECT_EQ(A->Invoices.size(), 2u);
  EXPECT_EQ(A->InstanceIdentifier, QStringLiteral("I1"));
  EXPECT_EQ(A->Source, QStringLiteral("S"));

  // Turkish settings from here on, so the amounts with a dot below also prove that the converter
  // does not depend on the locale.
  TTestLocale L(true);
  const auto I = DTPToInvoiceInfo(ReadDTPInvoiceInfo(Tree(
      "<R><UUID>U</UUID><ServiceResult>Successful</ServiceResult><Payableamount>1180.25</Payableamount>"
      "<TaxTotalAmount>180.25</TaxTotalAmount><Issuedate>2024-03-05T00:00:00</Issuedate>"
      "<Createdate>2024-03-06T10:11:12</Createdate><DocumentCurrency>TRY</DocumentCurrency>"
      "<ReturnValue>JVBERg==</ReturnValue></R>")));
  EXPECT_DOUBLE_EQ(double(I->Payableamount), 1180.25);
  EXPECT_DOUBLE_EQ(double(I->TaxTotalAmount), 180.25);
  // AllowanceTotalAmount is absent from the answer and reads as 0.
  EXPECT_DOUBLE_EQ(double(I->AllowanceTotalAmount), 0);
  EXPECT_DOUBLE_EQ(I->Issuedate, EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(I->Createdate, EncodeDateTime(2024, 3, 6, 10, 11, 12, 0));
  // The answer did carry a ReturnValue, yet the result object's XML stays empty. The content is to
  // be taken from the record, as the next line does.
  EXPECT_EQ(I->XML, QString());
  // The record holds the content already decoded from Base64, ready to be written to a file.
  EXPECT_EQ(ReadDTPInvoiceInfo(Tree("<R><ReturnValue>JVBERg==</ReturnValue></R>")).ReturnValue, QByteArray("%PDF"));

  const auto U = DTPToCustomerListUpdate(ReadDTPCustomerListUpdate(Tree(
      "<R><ServiceResult>Successful</ServiceResult><DeletedList><C><Alias>a</Alias></C></DeletedList>"
      "<InsertedList><C><Alias>b</Alias><IsExist>true</IsExist><Type>Ozel</Type><Name>Firma</Name></C>"
      "<C><Alias>c</Alias></C></InsertedList></R>")));
  // The two lists are filled separately, one deleted and two inserted customers, and keep the
  // order of the answer.
  ASSERT_EQ(U->DeletedList.size(), 1u);
  ASSERT_EQ(U->InsertedList.size(), 2u);
  EXPECT_TRUE(U->InsertedList[0]->IsExist);
  EXPECT_EQ(U->InsertedList[0]->Type_, QStringLiteral("Ozel"));
  EXPECT_EQ(U->InsertedList[0]->Name_, QStringLiteral("Firma"));
  // Absent fields and records read empty.
  const auto Empty = DTPToInvoicePack(ReadDTPInvoicePack(Tree("<R/>")));
  // A missing ServiceResult reads as Error, so an empty or foreign answer does not pass for a
  // success.
  EXPECT_EQ(Empty->ServiceResult, Error);
  EXPECT_TRUE(Empty->Invoices.empty());
}

TEST(DkEFConverterEDM, SendStatusAndInvoiceRecords) {
  const auto E = EDMToEnvelopeState(ReadEDMSendResponse(
      Tree("<SendInvoiceResponse><REQUEST_RETURN><RETURN_CODE>0</RETURN_CODE><WARNINGS>A</WARNINGS>"
           "<WARNINGS>B</WARNINGS></REQUEST_RETURN>"
           "<INVOICE UUID=\"U1\" ID=\"EDM2024\"><HEADER><STATUS>SEND - PROCESSING</STATUS>"
           "<STATUS_DESCRIPTION>İşleniyor</STATUS_DESCRIPTION></HEADER></INVOICE></SendInvoiceResponse>")));
  // RETURN_CODE 0 means success. The case further down has -3, which gives Error and is kept as
  // the ErrorCode.
  EXPECT_EQ(E->ServiceResult, Successful);
  // Several WARNINGS elements are joined in their order without a separator: A and B give AB.
  EXPECT_EQ(E->ServiceResultDescription, QStringLiteral("AB"));
  ASSERT_EQ(E->Invoices.size(), 1u);
  // UUID and ID are attributes in this answer but child elements in the status and invoice answers
  // below; both forms are read.
  EXPECT_EQ(E->Invoices[0]->UUID, QStringLiteral("U1"));
  EXPECT_EQ(E->Invoices[0]->InvoiceId, QStringLiteral("EDM2024"));
  // EDM sends a status text without a number, so the code is derived from the text: SEND -
  // PROCESSING gives 25.
  EXPECT_EQ(E->Invoices[0]->StatusCode, 25);
  // The joined warnings of the whole request are repeated on the invoice.
  EXPECT_EQ(E->Invoices[0]->ServiceResultDescription, QStringLiteral("AB"));
  const auto Failed = EDMToEArchiveState(ReadEDMSendResponse(
      Tree("<R><REQUEST_RETURN><RETURN_CODE>-3</RETURN_CODE></REQUEST_RETURN></R>")));
  EXPECT_EQ(Failed->ServiceResult, Error);
  EXPECT_EQ(Failed->ErrorCode, -3);

  const auto S = EDMStatusToInvoiceState(ReadEDMInvoiceStatus(
      Tree("<INVOICE_STATUS><UUID>U</UUID><ID>X</ID><STATUS>ACCEPT - SUCCEED</STATUS></INVOICE_STATUS>")));
  // ACCEPT - SUCCEED gives 9987, and SEND - FAILED in the invoice below gives 9988. The original
  // text is kept beside the code.
  EXPECT_EQ(S->StatusCode, 9987);
  EXPECT_EQ(S->StatusDescription, QStringLiteral("ACCEPT - SUCCEED"));

  TTestLocale L(true);
  const auto I = EDMToInvoiceInfo(ReadEDMInvoice(
      Tree("<INVOICE><UUID>U</UUID><ID>X</ID><HEADER><SENDER>111</SENDER><SUPPLIER>Otel</SUPPLIER>"
           "<ISSUE_DATE>2024-03-05</ISSUE_DATE><PAYABLE_AMOUNT currencyID=\"EUR\">99.90</PAYABLE_AMOUNT>"
           "<INVOICE_TYPE>satış</INVOICE_TYPE><STATUS>SEND - FAILED</STATUS><CDATE>2024-03-05T08:00:00</CDATE>"
           "</HEADER></INVOICE>")));
  EXPECT_DOUBLE_EQ(I->Issuedate, EncodeDate(2024, 3, 5));
  // ISSUE_DATE has no time part, so the time stays 0.
  EXPECT_EQ(I->Issuetime, 0);
  EXPECT_DOUBLE_EQ(double(I->Payableamount), 99.9);
  // The currency comes from the attribute of the payable amount and not from an element of its
  // own.
  EXPECT_EQ(I->DocumentCurrency, QStringLiteral("EUR"));
  // The type is brought to plain capitals, so satış and SATIS compare as equal later.
  EXPECT_EQ(I->Invoicetypecode, QStringLiteral("SATIS"));
  EXPECT_EQ(I->StatusCode, 9988);
  // The party name is taken from SUPPLIER; SENDER holds the number.
  EXPECT_EQ(I->Partyname, QStringLiteral("Otel"));
  // XXX is not a currency the converter knows and gives an empty text. The İzibiz converter below
  // differs: it passes an unknown currency on.
  EXPECT_EQ(EDMToInvoiceInfo(ReadEDMInvoice(Tree("<INVOICE><HEADER><PAYABLE_AMOUNT currencyID=\"XXX\">1</PAYABLE_AMOUNT>"
                                                 "</HEADER></INVOICE>")))
                ->DocumentCurrency,
            QString());
}

TEST(DkEFConverterEDM, UserListsAndTheirUpdates) {
  const auto None = EDMToCustomerList(ReadEDMUsers(Tree("<CheckUserResponse/>")));
  // An empty user list counts as Error, and the description states the number of mailboxes
  // received, here 0.
  EXPECT_EQ(None->ServiceResult, Error);
  EXPECT_EQ(None->ServiceResultDescription, QStringLiteral("0 Adet Posta Etkiketi Alındı"));
  EXPECT_TRUE(None->CustomerInfoList.empty());

  const QByteArray Users =
      "<GetUserListResponse>"
      "<USER><IDENTIFIER>1</IDENTIFIER><ALIAS>urn:mail:1pk@a</ALIAS><TITLE>Bir</TITLE><TYPE>OZEL</TYPE>"
      "<REGISTER_TIME>2020-01-02T03:04:05</REGISTER_TIME><ALIAS_CREATION_TIME>2021-01-01</ALIAS_CREATION_TIME></USER>"
      "<USER><IDENTIFIER>2</IDENTIFIER><ALIAS_REMOVAL_TIME>2024-01-01T00:00:00</ALIAS_REMOVAL_TIME></USER>"
      "<USER><IDENTIFIER>3</IDENTIFIER></USER></GetUserListResponse>";
  const auto U = EDMToCustomerListUpdate(ReadEDMUsers(Tree(Users)));
  EXPECT_EQ(U->ServiceResult, Successful);
  // The removal time decides the list: user 2 has one and goes to the deleted customers, users 1
  // and 3 have none and go to the inserted ones.
  ASSERT_EQ(U->DeletedList.size(), 1u);
  ASSERT_EQ(U->InsertedList.size(), 2u);
  EXPECT_EQ(U->DeletedList[0]->TaxIdOrPersonalId, QStringLiteral("2"));
  EXPECT_EQ(U->InsertedList[0]->TaxIdOrPersonalId, QStringLiteral("1"));
  EXPECT_EQ(U->InsertedList[1]->TaxIdOrPersonalId, QStringLiteral("3"));
  EXPECT_DOUBLE_EQ(U->InsertedList[0]->RegisterTime, EncodeDateTime(2020, 1, 2, 3, 4, 5, 0));
  // The alias creation time ends in FirstCreationTime, and REGISTER_TIME in RegisterTime. A date
  // without a time is accepted.
  EXPECT_DOUBLE_EQ(U->InsertedList[0]->FirstCreationTime, EncodeDate(2021, 1, 1));
  EXPECT_EQ(U->InsertedList[0]->Name_, QStringLiteral("Bir"));
  // User 3 has nothing but an identifier and still counts as existing.
  EXPECT_TRUE(U->InsertedList[1]->IsExist);
  const auto L = EDMToCustomerList(ReadEDMUsers(Tree(Users)));
  EXPECT_EQ(L->ServiceResult, Successful);
  // The plain list does not look at the removal time: all three users are in it, the removed one
  // included.
  EXPECT_EQ(L->CustomerInfoList.size(), 3u);
  // A malformed date reaches the caller.
  EXPECT_THROW(EDMToCustomerList(ReadEDMUsers(Tree("<R><USER><REGISTER_TIME>2020-01-02T03:04:05+03:00</REGISTER_TIME>"
                                                   "</USER></R>"))),
               EConvertError);
}

TEST(DkEFConverterIzibiz, InvoicesStatesAndUsers) {
  using namespace DkEFaturaTypeConverter_IZIBIZU;
  TTestLocale L(false);
  const auto P = IzibizToInvoicePack(ReadIzibizInvoices(
      Tree("<GetInvoiceResponse><INVOICE ID=\"IZ1\" UUID=\"U1\"><HEADER><STATUS_DESCRIPTION>REJECT - SUCCEED"
           "</STATUS_DESCRIPTION><PAYABLE_AMOUNT currencyID=\"XYZ\">10.5</PAYABLE_AMOUNT>"
           "<INVOICE_TYPE_CODE>iade</INVOICE_TYPE_CODE></HEADER></INVOICE><INVOICE ID=\"IZ2\"/></GetInvoiceResponse>")));
  ASSERT_EQ(P->Invoices.size(), 2u);
  // REJECT - SUCCEED gives 9988, the same code that a failed send gets in the EDM records. The
  // code alone does not tell the two apart; the text does.
  EXPECT_EQ(P->Invoices[0]->StatusCode, 9988);
  // The EDM converter gives an empty text for an unknown currency, so the two must not be merged
  // without a decision on this.
  EXPECT_EQ(P->Invoices[0]->DocumentCurrency, QStringLiteral("XYZ")); // as it comes
  EXPECT_DOUBLE_EQ(double(P->Invoices[0]->Payableamount), 10.5);
  EXPECT_EQ(P->Invoices[0]->Invoicetypecode, QStringLiteral("IADE"));
  // An invoice without a HEADER is still listed, with its ID and otherwise empty fields.
  EXPECT_EQ(P->Invoices[1]->InvoiceId, QStringLiteral("IZ2"));

  const auto S = IzibizStatusToInvoiceState(ReadIzibizInvoiceStatus(
      Tree("<INVOICE_STATUS UUID=\"U\"><STATUS>Kabul</STATUS><STATUS_DESCRIPTION>SUCCEED</STATUS_DESCRIPTION>"
           "</INVOICE_STATUS>")));
  // Kabul with SUCCEED gives 9987, the code of ACCEPT - SUCCEED in the EDM records. The
  // description below is the STATUS text alone, without the SUCCEED.
  EXPECT_EQ(S->StatusCode, 9987);
  EXPECT_EQ(S->StatusDescription, QStringLiteral("Kabul"));

  // The single invoice record becomes an envelope with one state. Result and error code are set
  // here to values other than the defaults, so a field that is not copied shows up.
  DkEF_InvoiceInfo Info;
  Info.UUID = QStringLiteral("U");
  Info.StatusCode = 33;
  Info.ServiceResult = Error;
  Info.ErrorCode = 4;
  const auto E = InvoiceInfoToEnvelopeState(Info);
  EXPECT_EQ(E->ServiceResult, Error);
  ASSERT_EQ(E->Invoices.size(), 1u);
  EXPECT_EQ(E->Invoices[0]->StatusCode, 33);
  EXPECT_EQ(E->Invoices[0]->ErrorCode, 4);

  const auto None = IzibizToCustomerList({});
  EXPECT_EQ(None->ServiceResult, Error);
  EXPECT_EQ(None->ServiceResultDescription, QStringLiteral("0 Adet Posta Etkiketi Alındı"));
}

TEST(DkEFConverterDespatch, IzibizAndSuperUsers) {
  using namespace DkEIrsaliyeTypeConverterU;
  // The despatch converter has no reader of its own for İzibiz: it takes the user records of the
  // invoice converter.
  const auto I = IzibizToDespatchCustomerList(DkEFaturaTypeConverter_IZIBIZU::ReadIzibizGibUsers(
      Tree("<R><USER><IDENTIFIER>1</IDENTIFIER><ALIAS>urn:mail:irsaliyepk@a</ALIAS>"
           "<ALIAS_CREATION_TIME>2022-02-02T10:00:00</ALIAS_CREATION_TIME></USER></R>")));
  EXPECT_EQ(I->ServiceResult, Successful);
  ASSERT_EQ(I->CustomerInfoList.size(), 1u);
  // The alias creation time goes to AliasCreateDate here, while the EDM invoice list above puts it
  // in FirstCreationTime.
  EXPECT_DOUBLE_EQ(I->CustomerInfoList[0]->AliasCreateDate, EncodeDateTime(2022, 2, 2, 10, 0, 0, 0));
  EXPECT_EQ(IzibizToDespatchCustomerList({})->ServiceResultDescription, QStringLiteral("0 Adet Posta Etkiketi Alındı"));

  // One tree serves two readers: the changed-alias record here and the plain user alias at the end
  // of the test.
  const Net::TSoapNode Changed =
      Tree("<ChangedUserAlias><ChangeType>Add</ChangeType><Identifier>22</Identifier><Title>Süper Firma</Title>"
           "<Type>Ozel</Type><Alias>urn:mail:pk@s</Alias><AliasCreateDate>2023-05-06T07:08:09</AliasCreateDate>"
           "<FirstCreateDate>2019-01-01T00:00:00</FirstCreateDate><IsDeleted>false</IsDeleted></ChangedUserAlias>");
  const auto C = SuperChangedToDespatchCustomer(ReadSuperChangedUserAlias(Changed));
  EXPECT_EQ(C->TaxIdOrPersonalId, QStringLiteral("22"));
  EXPECT_EQ(C->Name_, QStringLiteral("Süper Firma"));
  // RegisterTime is filled from AliasCreateDate, 2023-05-06, and not from the older
  // FirstCreateDate of 2019, which goes to FirstCreationTime.
  EXPECT_DOUBLE_EQ(C->RegisterTime, EncodeDateTime(2023, 5, 6, 7, 8, 9, 0));
  EXPECT_DOUBLE_EQ(C->AliasCreateDate, C->RegisterTime);
  EXPECT_DOUBLE_EQ(C->FirstCreationTime, EncodeDate(2019, 1, 1));
  EXPECT_TRUE(C->IsExist);
  const auto L = SuperToDespatchCustomerList({ReadSuperUserAlias(Changed), ReadSuperUserAlias(Changed)});
  // The same user given twice stays twice: the list does not merge equal identifiers.
  EXPECT_EQ(L->CustomerInfoList.size(), 2u);
  // As with the other integrators, an empty list is reported as Error.
  EXPECT_EQ(SuperToDespatchCustomerList({})->ServiceResult, Error);
}
