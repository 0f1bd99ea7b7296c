#pragma once
// Complete invoices of every shape the writer knows, for the section, schema and reader
// tests, and the schema check with xmllint.
#include "dklib/edoc/ubl/DkUBL.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace UBLTest {

// The shapes: "ticari", "temel_iskonto_doviz", "earsiv", "earsiv_internet", "kamu",
// "ihracat", "yolcuberaber", "sgk", "tevkifat", "tevkifat_iade", "siparis_irsaliye",
// "mustahsil".
QStringList ShapeNames();
// Empties the writer, sets the integrator kind and fills a complete document of the
// shape (every date and number filled).
void FillShape(TDkUBL &U, const QString &AShape, DkEGenelU::TEF_IntegratorType AKind);

// The text with one placeholder element of another namespace inside ext:ExtensionContent.
QString WithPlaceholder(const QString &AText);
// The folder of the OASIS UBL 2.1 release (its xsd/ and xml/ folders): the folder that
// UBL_SCHEMA_DIR names, else ../shared/ubl-2.1 beside the source root.
QString UBLDir();
// The folder of the main schemas (UBLDir()/xsd/maindoc/).
QString SchemaDir();
// True when UBLDir() holds the main schemas.
bool HaveSchemas();
// Why a test that needs the schemas is skipped: names the folder and the setting.
QString MissingSchemasMessage();
// xmllint's validity errors for each document (name -> the error lines, empty when it
// validates); one run of xmllint for the whole batch. The test fails when xmllint is
// missing, cannot load the schema, ends with another code than its "valid" or "invalid"
// one, or does not report on every document, or when its exit code and its reports
// disagree: no document counts as valid unless xmllint said so.
QMap<QString, QStringList> Validate(const QMap<QString, QString> &ADocuments, const QString &ASchemaFile);
// With UBL_SAMPLE_DIR set, writes the document as "<dir>/<name>.xml".
void WriteSample(const QString &AName, const QString &AText);
// The document is byte for byte the expected file tests/expected/<name>.xml (its UTF-8
// text); the failure names the first line that differs. With UBL_EXPECTED_WRITE=1 the
// file is written instead (to record a deliberate change of the output).
::testing::AssertionResult AsExpected(const QString &AName, const QString &AText);

} // namespace UBLTest

// Ends the current test as skipped when the UBL 2.1 schemas are not at hand.
#define UBL_SKIP_WITHOUT_SCHEMAS()                                                                                 \
  if (!UBLTest::HaveSchemas())                                                                                     \
  GTEST_SKIP() << UBLTest::MissingSchemasMessage().toStdString()
