#!/usr/bin/env python3
# Writes DkUBLSiralamaTables.cpp, the element-order tables of the UBL writer, from the
# OASIS UBL 2.1 schemas and the UBL-TR restrictions below.
#
#   python3 gen_sort_tables.py DkUBLSiralamaTables.cpp [path/to/ubl-2.1/xsd]
#
# Every aggregate element keeps the child sequence of its schema type. The rows of
# RESTRICTED give the UBL-TR lists ("keys|children"): they replace the sequence of the
# type of each key, so every element of that type gets the same list. ROOTS holds the
# Invoice and the CreditNote root lists. A restricted list must keep the UBL order.
import sys, xml.etree.ElementTree as ET

RESTRICTED = '''
InvoiceLine , SubInvoiceLine|ID, Note, InvoicedQuantity, LineExtensionAmount, OrderLineReference, DespatchLineReference, ReceiptLineReference, Delivery, AllowanceCharge, TaxTotal, WithholdingTaxTotal, Item, Price, SubInvoiceLine
CreditNoteLine , SubCreditNoteLine|ID, UUID, Note, CreditedQuantity, LineExtensionAmount, TaxPointDate, AccountingCostCode, AccountingCost, PaymentPurposeCode, FreeOfChargeIndicator, InvoicePeriod, OrderLineReference, DiscrepancyResponse, DespatchLineReference, ReceiptLineReference, BillingReference, DocumentReference, PricingReference, OriginatorParty, Delivery, PaymentTerms, TaxTotal, AllowanceCharge, Item, Price, DeliveryTerms, SubCreditNoteLine, ItemPriceExtension
AccountingCustomerParty, BuyerCustomerParty|Party, DeliveryContact
AccountingSupplierParty|Party, DespatchContact
Party, CarrierParty, TaxRepresentativeParty, SignatoryParty|WebsiteURI, EndpointID, IndustryClassificationCode, PartyIdentification, PartyName, PostalAddress, PhysicalLocation, PartyTaxScheme, PartyLegalEntity, Contact, Person, AgentParty
PartyIdentification, SellersItemIdentification, BuyersItemIdentification|ID
PartyName, FinancialInstitution|Name
PostalAddress, DeliveryAddress|ID, Postbox, Room, StreetName, BlockName, BuildingName, BuildingNumber, CitySubdivisionName, CityName, PostalZone, Region, District, Country
Country|IdentificationCode, Name
PartyTaxScheme|RegistrationName, CompanyID, TaxScheme
TaxScheme|ID, Name, TaxTypeCode
PartyLegalEntity|RegistrationName, CompanyID, RegistrationDate, SoleProprietorshipIndicator, CorporateStockAmount, FullyPaidSharesIndicator, CorporateRegistrationScheme, HeadOfficeParty
Contact|ID, Name, Telephone, Telefax, ElectronicMail, Note, OtherCommunication
Person|FirstName, FamilyName, Title, MiddleName, NameSuffix, NationalityID, FinancialAccount, IdentityDocumentReference
AdditionalDocumentReference, DespatchDocumentReference, InvoiceDocumentReference, IdentityDocumentReference|ID, IssueDate, DocumentTypeCode, DocumentType, DocumentDescription, Attachment, ValidityPeriod, IssuerParty
OrderReference|ID, SalesOrderID, IssueDate, OrderTypeCode, DocumentReference
BillingReference|InvoiceDocumentReference, SelfBilledInvoiceDocumentReference, CreditNoteDocumentReference, SelfBilledCreditNoteDocumentReference, DebitNoteDocumentReference, ReminderDocumentReference, AdditionalDocumentReference, BillingReferenceLine
Attachment, DigitalSignatureAttachment|EmbeddedDocumentBinaryObject, ExternalReference
ExternalReference|URI
Signature|ID, SignatoryParty, DigitalSignatureAttachment
InvoicePeriod|StartDate, StartTime, EndDate, EndTime, DurationMeasure, Description
TaxTotal, WithholdingTaxTotal|TaxAmount, TaxSubtotal
TaxSubtotal|TaxableAmount, TaxAmount, CalculationSequenceNumeric, TransactionCurrencyTaxAmount, Percent, BaseUnitMeasure, PerUnitAmount, TaxCategory
TaxCategory|Name, TaxExemptionReasonCode, TaxExemptionReason, TaxScheme
LegalMonetaryTotal|LineExtensionAmount, TaxExclusiveAmount, TaxInclusiveAmount, AllowanceTotalAmount, ChargeTotalAmount, PayableRoundingAmount, PayableAmount
AllowanceCharge|ChargeIndicator, AllowanceChargeReason, MultiplierFactorNumeric, SequenceNumeric, Amount, BaseAmount, PerUnitAmount
PaymentMeans|PaymentMeansCode, PaymentDueDate, PaymentChannelCode, InstructionNote, PayerFinancialAccount, PayeeFinancialAccount
PayeeFinancialAccount|ID, CurrencyCode, PaymentNote, FinancialInstitutionBranch
FinancialInstitutionBranch|Name, FinancialInstitution
PricingExchangeRate|SourceCurrencyCode, TargetCurrencyCode, CalculationRate, Date
Item|Description, Name, Keyword, BrandName, ModelName, BuyersItemIdentification, SellersItemIdentification, ManufacturersItemIdentification, AdditionalItemIdentification, OriginCountry, CommodityClassification, ItemInstance
Price|PriceAmount
Delivery|ID, Quantity, ActualDeliveryDate, ActualDeliveryTime, LatestDeliveryDate, LatestDeliveryTime, TrackingID, DeliveryAddress, AlternativeDeliveryLocation, EstimatedDeliveryPeriod, CarrierParty, DeliveryParty, Despatch, DeliveryTerms, Shipment
DeliveryTerms|ID, SpecialTerms, Amount
Despatch|ID, ActualDespatchDate, ActualDespatchTime, Instructions, DespatchAddress, DespatchParty, Contact, EstimatedDespatchPeriod
Shipment|ID, HandlingCode, HandlingInstructions, GrossWeightMeasure, NetWeightMeasure, GrossVolumeMeasure, NetVolumeMeasure, TotalGoodsItemQuantity, TotalTransportHandlingUnitQuantity, InsuranceValueAmount, DeclaredCustomsValueAmount, DeclaredForCarriageValueAmount, DeclaredStatisticsValueAmount, FreeOnBoardValueAmount, SpecialInstructions, GoodsItem, ShipmentStage, Delivery, TransportHandlingUnit, ReturnAddress, FirstArrivalPortLocation, LastExitPortLocation
ShipmentStage|ID, TransportModeCode, TransportMeansTypeCode, TransitDirectionCode, Instructions, TransitPeriod, TransportMeans, DriverPerson
GoodsItem|ID, Description, HazardousRiskIndicator, DeclaredCustomsValueAmount, DeclaredForCarriageValueAmount, DeclaredStatisticsValueAmount, FreeOnBoardValueAmount, InsuranceValueAmount, ValueAmount, GrossWeightMeasure, NetWeightMeasure, ChargeableWeightMeasure, GrossVolumeMeasure, NetVolumeMeasure, Quantity, RequiredCustomsID, CustomsStatusCode, CustomsTariffQuantity, CustomsImportClassifiedIndicator, ChargeableQuantity, ReturnableQuantity, TraceID, Item, FreightAllowanceCharge, InvoiceLine, Temperature, OriginAddress, MeasurementDimension
TransportHandlingUnit|ID, TransportHandlingUnitTypeCode, HandlingCode, HandlingInstructions, HazardousRiskIndicator, TotalGoodsItemQuantity, TotalPackageQuantity, DamageRemarks, TraceID, ActualPackage, TransportEquipment, TransportMeans, HazardousGoodsTransit, MeasurementDimension, MinimumTemperature, MaximumTemperature, FloorSpaceMeasurementDimension, PalletSpaceMeasurementDimension, ShipmentDocumentReference, CustomsDeclaration
ActualPackage|ID, Quantity, ReturnableMaterialIndicator, PackageLevelCode, PackagingTypeCode, PackingMaterial, ContainedPackage, GoodsItem, MeasurementDimension
'''

ROOTS = '''
UBLExtensions, UBLVersionID, CustomizationID, ProfileID, ID, CopyIndicator, UUID, IssueDate, IssueTime, InvoiceTypeCode, Note, DocumentCurrencyCode, TaxCurrencyCode, PricingCurrencyCode, PaymentCurrencyCode, PaymentAlternativeCurrencyCode, AccountingCost, LineCountNumeric, InvoicePeriod, OrderReference, BillingReference, DespatchDocumentReference, ReceiptDocumentReference, OriginatorDocumentReference, ContractDocumentReference, AdditionalDocumentReference, Signature, AccountingSupplierParty, AccountingCustomerParty, BuyerCustomerParty, SellerSupplierParty, TaxRepresentativeParty, Delivery, PaymentMeans, PaymentTerms, AllowanceCharge, TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate, PaymentAlternativeExchangeRate, TaxTotal, WithholdingTaxTotal, LegalMonetaryTotal, InvoiceLine
UBLExtensions, UBLVersionID, CustomizationID, ProfileID, ProfileExecutionID, ID, CopyIndicator, UUID, IssueDate, IssueTime, TaxPointDate, CreditNoteTypeCode, Note, DocumentCurrencyCode, TaxCurrencyCode, PricingCurrencyCode, PaymentCurrencyCode, PaymentAlternativeCurrencyCode, AccountingCostCode, AccountingCost, LineCountNumeric, BuyerReference, InvoicePeriod, DiscrepancyResponse, OrderReference, BillingReference, DespatchDocumentReference, ReceiptDocumentReference, ContractDocumentReference, AdditionalDocumentReference, StatementDocumentReference, OriginatorDocumentReference, Signature, AccountingSupplierParty, AccountingCustomerParty, PayeeParty, BuyerCustomerParty, SellerSupplierParty, TaxRepresentativeParty, Delivery, DeliveryTerms, PaymentMeans, PaymentTerms, TaxExchangeRate, PricingExchangeRate, PaymentExchangeRate, PaymentAlternativeExchangeRate, AllowanceCharge, TaxTotal, LegalMonetaryTotal, CreditNoteLine
'''
XS='{http://www.w3.org/2001/XMLSchema}'
base=(sys.argv[2] if len(sys.argv) > 2 else '../shared/ubl-2.1/xsd').rstrip('/') + '/'
def load(path):
    t=ET.parse(base+path).getroot()
    elems={}; types={}
    for e in t.findall(XS+'element'):
        elems[e.get('name')]=e.get('type')
    for ct in t.findall(XS+'complexType'):
        seq=ct.find(XS+'sequence')
        refs=[r.get('ref').split(':')[-1] for r in seq.findall(XS+'element')] if seq is not None else []
        types[ct.get('name')]=refs
    return elems,types
cacE,cacT=load('common/UBL-CommonAggregateComponents-2.1.xsd')
invE,invT=load('maindoc/UBL-Invoice-2.1.xsd')
cnE,cnT=load('maindoc/UBL-CreditNote-2.1.xsd')
# Restricted lists (UBL-TR), keyed by element names; they apply to every element of the key's type.
part = RESTRICTED
over={}
for line in part.strip().splitlines():
    keys,children=line.split('|')
    keys=[k.strip() for k in keys.split(',')]
    ch=[c.strip() for c in children.split(',')]
    for k in keys:
        t=cacE[k]
        if t in over and over[t]!=ch: print('CONFLICT',k,t,file=sys.stderr)
        over[t]=ch
def check(name,full,sub):
    it=iter(full)
    for s in sub:
        for f in it:
            if f==s: break
        else:
            print('NOT SUBSEQ',name,s,file=sys.stderr); return
for t,l in over.items(): check(t,cacT[t],l)
roots=ROOTS.strip().splitlines()
invRoot=[x.strip() for x in roots[0].split(',')]
cnRoot=[x.strip() for x in roots[1].split(',')]
check('Invoice',invT['InvoiceType'],invRoot)
check('CreditNote',cnT['CreditNoteType'],cnRoot)
names=sorted(cacE.keys())
lists=[]; idx={}
def li(l):
    s=','.join(l)
    if s not in idx: idx[s]=len(lists); lists.append(s)
    return idx[s]
rows=[]
total=0
for n in names:
    t=cacE[n]; l=over.get(t,cacT[t]); total+=len(l)
    rows.append((n,li(l)))
out=[]
out.append('// Element order of the UBL-TR 2.1 documents: for every aggregate element name, the')
out.append('// names of its children in schema sequence order. The UBL 2.1 sequences, restricted')
out.append('// where the UBL-TR 1.2.1 runtime schemas leave elements out. Generated from the UBL 2.1')
out.append('// schemas by gen_sort_tables.py with the restrictions listed there; edit both together.')
out.append('#include "dklib/edoc/ubl/DkUBLSiralamaU.h"')
out.append('')
out.append('namespace DkUBLSiralama {')
out.append('')
def wrap(l):
    parts=[]; cur=''
    for w in l:
        add=(w if not cur else ','+w)
        if len(cur)+len(add)>84: parts.append(cur+','); cur=w
        else: cur+=add
    parts.append(cur)
    return '    ' + '\n    '.join('"%s"'%p for p in parts)
out.append('const char *const InvoiceRoot =')
out.append(wrap(invRoot) + ';')
out.append('')
out.append('const char *const CreditNoteRoot =')
out.append(wrap(cnRoot) + ';')
out.append('')
out.append('static const char *const Lists[] = {')
for s in lists:
    out.append(wrap(s.split(',')) + ',')
out.append('};')
out.append('')
out.append('static const TAggregate Aggregates[] = {')
for n,i in rows: out.append('    {"%s", %d},' % (n,i))
out.append('};')
out.append('')
out.append('const TAggregate *AggregateTables(int &ACount) {')
out.append('  ACount = int(sizeof(Aggregates) / sizeof(Aggregates[0]));')
out.append('  return Aggregates;')
out.append('}')
out.append('')
out.append('const char *ChildList(int AIndex) { return Lists[AIndex]; }')
out.append('')
out.append('} // namespace DkUBLSiralama')
open(sys.argv[1],'w').write('\n'.join(out)+'\n')
