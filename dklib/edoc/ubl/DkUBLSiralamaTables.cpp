// Element order of the UBL-TR 2.1 documents: for every aggregate element name, the
// names of its children in schema sequence order. The UBL 2.1 sequences, restricted
// where the UBL-TR 1.2.1 runtime schemas leave elements out. Generated from the UBL 2.1
// schemas by gen_sort_tables.py with the restrictions listed there; edit both together.
#include "dklib/edoc/ubl/DkUBLSiralamaU.h"

namespace DkUBLSiralama {

// The order for the children of the Invoice root is kept apart because Aggregates has no entry for
// the root, so a lookup there by name cannot find it. The compiler joins the adjacent literals
// into one string, which is why each piece but the last ends in a comma: without the one after
// "IssueDate", the names would fuse into "IssueDateIssueTime" and neither would be found. Write no
// spaces, since none are used around the commas. The position of a name is its rank: TaxTotal,
// then WithholdingTaxTotal, then LegalMonetaryTotal, and the lines last.
const char *const InvoiceRoot =
    "UBLExtensions,UBLVersionID,CustomizationID,ProfileID,ID,CopyIndicator,UUID,IssueDate,"
    "IssueTime,InvoiceTypeCode,Note,DocumentCurrencyCode,TaxCurrencyCode,"
    "PricingCurrencyCode,PaymentCurrencyCode,PaymentAlternativeCurrencyCode,"
    "AccountingCost,LineCountNumeric,InvoicePeriod,OrderReference,BillingReference,"
    "DespatchDocumentReference,ReceiptDocumentReference,OriginatorDocumentReference,"
    "ContractDocumentReference,AdditionalDocumentReference,Signature,"
    "AccountingSupplierParty,AccountingCustomerParty,BuyerCustomerParty,"
    "SellerSupplierParty,TaxRepresentativeParty,Delivery,PaymentMeans,PaymentTerms,"
    "AllowanceCharge,TaxExchangeRate,PricingExchangeRate,PaymentExchangeRate,"
    "PaymentAlternativeExchangeRate,TaxTotal,WithholdingTaxTotal,LegalMonetaryTotal,"
    "InvoiceLine";

// This cannot be merged with InvoiceRoot, because names common to both stand in a different
// relative order. AllowanceCharge comes after the exchange rates here but before them in an
// invoice, and OriginatorDocumentReference follows ContractDocumentReference here but precedes it
// there. Some names belong to one root only: CreditNoteTypeCode, DiscrepancyResponse and
// CreditNoteLine are here, while WithholdingTaxTotal is in the invoice list alone. A child added
// to both documents therefore needs its place worked out separately in each list. The comma rule
// for joined literals holds here too.
const char *const CreditNoteRoot =
    "UBLExtensions,UBLVersionID,CustomizationID,ProfileID,ProfileExecutionID,ID,"
    "CopyIndicator,UUID,IssueDate,IssueTime,TaxPointDate,CreditNoteTypeCode,Note,"
    "DocumentCurrencyCode,TaxCurrencyCode,PricingCurrencyCode,PaymentCurrencyCode,"
    "PaymentAlternativeCurrencyCode,AccountingCostCode,AccountingCost,LineCountNumeric,"
    "BuyerReference,InvoicePeriod,DiscrepancyResponse,OrderReference,BillingReference,"
    "DespatchDocumentReference,ReceiptDocumentReference,ContractDocumentReference,"
    "AdditionalDocumentReference,StatementDocumentReference,OriginatorDocumentReference,"
    "Signature,AccountingSupplierParty,AccountingCustomerParty,PayeeParty,"
    "BuyerCustomerParty,SellerSupplierParty,TaxRepresentativeParty,Delivery,DeliveryTerms,"
    "PaymentMeans,PaymentTerms,TaxExchangeRate,PricingExchangeRate,PaymentExchangeRate,"
    "PaymentAlternativeExchangeRate,AllowanceCharge,TaxTotal,LegalMonetaryTotal,"
    "CreditNoteLine";

// The position of a list in this array is its identity: Aggregates stores that position as a plain
// number, counted from 0. Add a new list at the end, because one inserted or removed in the middle
// shifts the later ones and their numbers then point at the wrong children. Commas inside the
// quotes separate names, while a comma after a closing quote ends a list. If the one after
// "ID,Quantity,Description" (1) were lost, that list would fuse with the next, and index 2, meant
// for Contact, would return "Party,DeliveryContact". The code would still compile.
static const char *const Lists[] = {
    "IdentificationID,OccurrenceDate,OccurrenceTime,TransportEventTypeCode,Description,"
    "CompletionIndicator,ReportedShipment,CurrentStatus,Contact,Location,Signature,Period",
    "ID,Quantity,Description",
    "ID,Name,Telephone,Telefax,ElectronicMail,Note,OtherCommunication",
    "Party,DeliveryContact",
    "Party,DespatchContact",
    "ID,SupplyChainActivityTypeCode,BuyerCustomerParty,SellerSupplierParty,ActivityPeriod,"
    "ActivityOriginLocation,ActivityFinalLocation,SalesItem",
    "ID,Description,Conditions,CountrySubentity,CountrySubentityCode,LocationTypeCode,"
    "InformationURI,Name,ValidityPeriod,Address,SubsidiaryLocation,LocationCoordinate",
    "StartDate,StartTime,EndDate,EndTime,DurationMeasure,Description",
    "Name,Value",
    "ID,Quantity,ReturnableMaterialIndicator,PackageLevelCode,PackagingTypeCode,"
    "PackingMaterial,ContainedPackage,GoodsItem,MeasurementDimension",
    "NatureCode,CargoTypeCode,CommodityCode,ItemClassificationCode",
    "ID,IssueDate,DocumentTypeCode,DocumentType,DocumentDescription,Attachment,"
    "ValidityPeriod,IssuerParty",
    "Response,DocumentReference,IssuerParty,RecipientParty,LineResponse",
    "WebsiteURI,EndpointID,IndustryClassificationCode,PartyIdentification,PartyName,"
    "PostalAddress,PhysicalLocation,PartyTaxScheme,PartyLegalEntity,Contact,Person,"
    "AgentParty",
    "ID",
    "ID,Name,NameCode,TestMethod,Value,ValueQuantity,ValueQualifier,ImportanceCode,"
    "ListValue,UsabilityPeriod,ItemPropertyGroup,RangeDimension,ItemPropertyRange",
    "ParticipationPercent,PersonalSituation,OperatingYearsQuantity,EmployeeQuantity,"
    "BusinessClassificationEvidenceID,BusinessIdentityEvidenceID,TendererRoleCode,"
    "BusinessClassificationScheme,TechnicalCapability,FinancialCapability,CompletedTask,"
    "Declaration,Party,EconomicOperatorRole",
    "AttributeID,Measure,Description",
    "TransportServiceCode,TariffClassCode,Priority,FreightRateClassCode,"
    "TransportationServiceDescription,TransportationServiceDetailsURI,NominationDate,"
    "NominationTime,Name,SequenceNumeric,TransportEquipment,SupportedTransportEquipment,"
    "UnsupportedTransportEquipment,CommodityClassification,"
    "SupportedCommodityClassification,UnsupportedCommodityClassification,"
    "TotalCapacityDimension,ShipmentStage,TransportEvent,"
    "ResponsibleTransportServiceProviderParty,EnvironmentalEmission,"
    "EstimatedDurationPeriod,ScheduledServiceFrequency",
    "ID,Postbox,Room,StreetName,BlockName,BuildingName,BuildingNumber,CitySubdivisionName,"
    "CityName,PostalZone,Region,District,Country",
    "Line",
    "AircraftID",
    "ChargeIndicator,AllowanceChargeReason,MultiplierFactorNumeric,SequenceNumeric,Amount,"
    "BaseAmount,PerUnitAmount",
    "Rate,UnknownPriceIndicator,Description,Amount,SubcontractingConditionsCode,"
    "MaximumPercent,MinimumPercent",
    "PriceAmount",
    "ID,SalesOrderID,UUID,Note,LineStatusCode,Quantity,LineExtensionAmount,TotalTaxAmount,"
    "MinimumQuantity,MaximumQuantity,MinimumBackorderQuantity,MaximumBackorderQuantity,"
    "InspectionMethodCode,PartialDeliveryIndicator,BackOrderAllowedIndicator,"
    "AccountingCostCode,AccountingCost,WarrantyInformation,Delivery,DeliveryTerms,"
    "OriginatorParty,OrderedShipment,PricingReference,AllowanceCharge,Price,Item,"
    "SubLineItem,WarrantyValidityPeriod,WarrantyParty,TaxTotal,ItemPriceExtension,"
    "LineReference",
    "LineExtensionAmount,TaxExclusiveAmount,TaxInclusiveAmount,AllowanceTotalAmount,"
    "ChargeTotalAmount,PayableRoundingAmount,PayableAmount",
    "Description,PresentationPeriod,AppealInformationParty,AppealReceiverParty,"
    "MediationParty",
    "Name,LegalReference,OntologyURI",
    "Name,TaxExemptionReasonCode,TaxExemptionReason,TaxScheme",
    "JourneyID,RegistrationNationalityID,RegistrationNationality,DirectionCode,"
    "TransportMeansTypeCode,TradeServiceCode,Stowage,AirTransport,RoadTransport,"
    "RailTransport,MaritimeTransport,OwnerParty,MeasurementDimension",
    "ID,ReferencedConsignmentID,TransportEquipmentTypeCode,ProviderTypeCode,OwnerTypeCode,"
    "SizeTypeCode,DispositionCode,FullnessIndicationCode,RefrigerationOnIndicator,"
    "Information,ReturnabilityIndicator,LegalStatusIndicator,AirFlowPercent,"
    "HumidityPercent,AnimalFoodApprovedIndicator,HumanFoodApprovedIndicator,"
    "DangerousGoodsApprovedIndicator,RefrigeratedIndicator,Characteristics,DamageRemarks,"
    "Description,SpecialTransportRequirements,GrossWeightMeasure,GrossVolumeMeasure,"
    "TareWeightMeasure,TrackingDeviceCode,PowerIndicator,TraceID,MeasurementDimension,"
    "TransportEquipmentSeal,MinimumTemperature,MaximumTemperature,ProviderParty,"
    "LoadingProofParty,SupplierParty,OwnerParty,OperatingParty,LoadingLocation,"
    "UnloadingLocation,StorageLocation,PositioningTransportEvent,QuarantineTransportEvent,"
    "DeliveryTransportEvent,PickupTransportEvent,HandlingTransportEvent,"
    "LoadingTransportEvent,TransportEvent,ApplicableTransportMeans,HaulageTradingTerms,"
    "HazardousGoodsTransit,PackagedTransportHandlingUnit,ServiceAllowanceCharge,"
    "FreightAllowanceCharge,AttachedTransportEquipment,Delivery,Pickup,Despatch,"
    "ShipmentDocumentReference,ContainedInTransportEquipment,Package,GoodsItem",
    "EmbeddedDocumentBinaryObject,ExternalReference",
    "AuctionConstraintIndicator,JustificationDescription,Description,ProcessDescription,"
    "ConditionsDescription,ElectronicDeviceDescription,AuctionURI",
    "VariantID,FeeAmount,FeeDescription,TenderEnvelopeID,TenderEnvelopeTypeCode,"
    "ProcurementProjectLot,EvidenceDocumentReference,TaxTotal,LegalMonetaryTotal,"
    "TenderLine,AwardingCriterionResponse",
    "ID,AwardingCriterionTypeCode,Description,WeightNumeric,Weight,CalculationExpression,"
    "CalculationExpressionCode,MinimumQuantity,MaximumQuantity,MinimumAmount,"
    "MaximumAmount,MinimumImprovementBid,SubordinateAwardingCriterion",
    "ID,AwardingCriterionID,AwardingCriterionDescription,Description,Quantity,Amount,"
    "SubordinateAwardingCriterionResponse",
    "WeightingAlgorithmCode,Description,TechnicalCommitteeDescription,"
    "LowTendersDescription,PrizeIndicator,PrizeDescription,PaymentDescription,"
    "FollowupContractIndicator,BindingOnBuyerIndicator,AwardingCriterion,"
    "TechnicalCommitteePerson",
    "InvoiceDocumentReference,SelfBilledInvoiceDocumentReference,"
    "CreditNoteDocumentReference,SelfBilledCreditNoteDocumentReference,"
    "DebitNoteDocumentReference,ReminderDocumentReference,AdditionalDocumentReference,"
    "BillingReferenceLine",
    "ID,Amount,AllowanceCharge",
    "ID,PaymentMeansID,PrepaidPaymentReferenceID,Note,ReferenceEventCode,"
    "SettlementDiscountPercent,PenaltySurchargePercent,PaymentPercent,Amount,"
    "SettlementDiscountAmount,PenaltyAmount,PaymentTermsDetailsURI,PaymentDueDate,"
    "InstallmentDueDate,InvoicingPartyReference,SettlementPeriod,PenaltyPeriod,"
    "ExchangeRate,ValidityPeriod",
    "Name,FinancialInstitution",
    "ID,BudgetYearNumeric,RequiredClassificationScheme",
    "ID,TotalAmount,BudgetAccount",
    "ID,UUID,LastRevisionDate,LastRevisionTime,Note,Name,Description,AgencyID,AgencyName,"
    "VersionID,URI,SchemeURI,LanguageID,ClassificationCategory",
    "Amount,Duty,DutyCode,TaxCategory",
    "LineID,UUID,LineStatusCode,DocumentReference",
    "CapabilityTypeCode,Description,ValueAmount,ValueQuantity,EvidenceSupplied,"
    "ValidityPeriod",
    "PrimaryAccountNumberID,NetworkID,CardTypeCode,ValidityStartDate,ExpiryDate,IssuerID,"
    "IssueNumberID,CV2ID,CardChipCode,ChipApplicationID,HolderName",
    "ID,ContractorCustomerParty,SellerSupplierParty,Item",
    "ID,ActionCode,LifeCycleStatusCode,ContractSubdivision,Note,OrderableIndicator,"
    "OrderableUnit,ContentUnitQuantity,OrderQuantityIncrementNumeric,MinimumOrderQuantity,"
    "MaximumOrderQuantity,WarrantyInformation,PackLevelCode,ContractorCustomerParty,"
    "SellerSupplierParty,WarrantyParty,WarrantyValidityPeriod,LineValidityPeriod,"
    "ItemComparison,ComponentRelatedItem,AccessoryRelatedItem,RequiredRelatedItem,"
    "ReplacementRelatedItem,ComplementaryRelatedItem,ReplacedRelatedItem,"
    "RequiredItemLocationQuantity,DocumentReference,Item,KeywordItemProperty,"
    "CallForTendersLineReference,CallForTendersDocumentReference",
    "ID,ContractorCustomerParty,SellerSupplierParty,RequiredItemLocationQuantity",
    "ID,UUID,IssueDate,IssueTime,RevisionDate,RevisionTime,Note,Description,VersionID,"
    "PreviousVersionID",
    "ID,ContractSubdivision,Note,LineValidityPeriod,RequiredItemLocationQuantity,Item",
    "Name,CodeValue,Description,CategorizesClassificationCategory",
    "ID,CertificateTypeCode,CertificateType,Remarks,IssuerParty,DocumentReference,"
    "Signature",
    "ReferenceID,CertificateType,ApplicationStatusCode,OriginalJobID,PreviousJobID,"
    "Remarks,Shipment,EndorserParty,PreparationParty,IssuerParty,ExporterParty,"
    "ImporterParty,IssuingCountry,DocumentDistribution,SupportingDocumentReference,"
    "Signature",
    "ID,CarrierAssignedID,ConsigneeAssignedID,ConsignorAssignedID,"
    "FreightForwarderAssignedID,BrokerAssignedID,ContractedCarrierAssignedID,"
    "PerformingCarrierAssignedID,SummaryDescription,TotalInvoiceAmount,"
    "DeclaredCustomsValueAmount,TariffDescription,TariffCode,InsurancePremiumAmount,"
    "GrossWeightMeasure,NetWeightMeasure,NetNetWeightMeasure,ChargeableWeightMeasure,"
    "GrossVolumeMeasure,NetVolumeMeasure,LoadingLengthMeasure,Remarks,"
    "HazardousRiskIndicator,AnimalFoodIndicator,HumanFoodIndicator,LivestockIndicator,"
    "BulkCargoIndicator,ContainerizedIndicator,GeneralCargoIndicator,"
    "SpecialSecurityIndicator,ThirdPartyPayerIndicator,CarrierServiceInstructions,"
    "CustomsClearanceServiceInstructions,ForwarderServiceInstructions,"
    "SpecialServiceInstructions,SequenceID,ShippingPriorityLevelCode,HandlingCode,"
    "HandlingInstructions,Information,TotalGoodsItemQuantity,"
    "TotalTransportHandlingUnitQuantity,InsuranceValueAmount,"
    "DeclaredForCarriageValueAmount,DeclaredStatisticsValueAmount,FreeOnBoardValueAmount,"
    "SpecialInstructions,SplitConsignmentIndicator,DeliveryInstructions,"
    "ConsignmentQuantity,ConsolidatableIndicator,HaulageInstructions,LoadingSequenceID,"
    "ChildConsignmentQuantity,TotalPackagesQuantity,ConsolidatedShipment,"
    "CustomsDeclaration,RequestedPickupTransportEvent,RequestedDeliveryTransportEvent,"
    "PlannedPickupTransportEvent,PlannedDeliveryTransportEvent,Status,ChildConsignment,"
    "ConsigneeParty,ExporterParty,ConsignorParty,ImporterParty,CarrierParty,"
    "FreightForwarderParty,NotifyParty,OriginalDespatchParty,FinalDeliveryParty,"
    "PerformingCarrierParty,SubstituteCarrierParty,LogisticsOperatorParty,"
    "TransportAdvisorParty,HazardousItemNotificationParty,InsuranceParty,"
    "MortgageHolderParty,BillOfLadingHolderParty,OriginalDepartureCountry,"
    "FinalDestinationCountry,TransitCountry,TransportContract,TransportEvent,"
    "OriginalDespatchTransportationService,FinalDeliveryTransportationService,"
    "DeliveryTerms,PaymentTerms,CollectPaymentTerms,DisbursementPaymentTerms,"
    "PrepaidPaymentTerms,FreightAllowanceCharge,ExtraAllowanceCharge,"
    "MainCarriageShipmentStage,PreCarriageShipmentStage,OnCarriageShipmentStage,"
    "TransportHandlingUnit,FirstArrivalPortLocation,LastExitPortLocation",
    "ID,Content",
    "ID,PaidAmount,ReceivedDate,PaidDate,PaidTime,InstructionID",
    "ChannelCode,Channel,Value",
    "AnnualAverageAmount,TotalTaskAmount,PartyCapacityAmount,Description,EvidenceSupplied,"
    "Period,RecipientCustomerParty",
    "AttributeID,Measure,Description,MinimumMeasure,MaximumMeasure",
    "ID,HandlingCode,HandlingInstructions,GrossWeightMeasure,NetWeightMeasure,"
    "GrossVolumeMeasure,NetVolumeMeasure,TotalGoodsItemQuantity,"
    "TotalTransportHandlingUnitQuantity,InsuranceValueAmount,DeclaredCustomsValueAmount,"
    "DeclaredForCarriageValueAmount,DeclaredStatisticsValueAmount,FreeOnBoardValueAmount,"
    "SpecialInstructions,GoodsItem,ShipmentStage,Delivery,TransportHandlingUnit,"
    "ReturnAddress,FirstArrivalPortLocation,LastExitPortLocation",
    "UtilityStatementTypeCode,MainPeriod,AllowanceCharge,TaxTotal,EnergyWaterSupply,"
    "TelecommunicationsSupply,LegalMonetaryTotal",
    "AverageAmount,Description",
    "CorrectionType,CorrectionTypeCode,MeterNumber,GasPressureQuantity,"
    "ActualTemperatureReductionQuantity,NormalTemperatureReductionQuantity,"
    "DifferenceTemperatureReductionQuantity,Description,CorrectionUnitAmount,"
    "ConsumptionEnergyQuantity,ConsumptionWaterQuantity,CorrectionAmount",
    "MeterNumber,Quantity,Amount,ConsumptionLevelCode,ConsumptionLevel,Description,Period",
    "ID,ParentDocumentLineReferenceID,InvoicedQuantity,LineExtensionAmount,Period,"
    "Delivery,AllowanceCharge,TaxTotal,UtilityItem,Price,UnstructuredPrice",
    "ID,Description,SubscriberID,SubscriberType,SubscriberTypeCode,TotalDeliveredQuantity,"
    "Address,WebSiteAccess,UtilityMeter",
    "ID,ConsumptionType,ConsumptionTypeCode,Description,TotalConsumedQuantity,"
    "BasicConsumedQuantity,ResidentOccupantsNumeric,ConsumersEnergyLevelCode,"
    "ConsumersEnergyLevel,ResidenceType,ResidenceTypeCode,HeatingType,HeatingTypeCode,"
    "Period,GuidanceDocumentReference,DocumentReference,ConsumptionReportReference,"
    "ConsumptionHistory",
    "ConsumptionReportID,ConsumptionType,ConsumptionTypeCode,TotalConsumedQuantity,Period",
    "ID,Description,HazardousRiskIndicator,DeclaredCustomsValueAmount,"
    "DeclaredForCarriageValueAmount,DeclaredStatisticsValueAmount,FreeOnBoardValueAmount,"
    "InsuranceValueAmount,ValueAmount,GrossWeightMeasure,NetWeightMeasure,"
    "ChargeableWeightMeasure,GrossVolumeMeasure,NetVolumeMeasure,Quantity,"
    "RequiredCustomsID,CustomsStatusCode,CustomsTariffQuantity,"
    "CustomsImportClassifiedIndicator,ChargeableQuantity,ReturnableQuantity,TraceID,Item,"
    "FreightAllowanceCharge,InvoiceLine,Temperature,OriginAddress,MeasurementDimension",
    "ID,IssueDate,IssueTime,NominationDate,NominationTime,ContractTypeCode,ContractType,"
    "Note,VersionID,Description,ValidityPeriod,ContractDocumentReference,NominationPeriod,"
    "ContractualDelivery",
    "Name,ExecutionRequirementCode,Description",
    "OptionsDescription,MinimumNumberNumeric,MaximumNumberNumeric,OptionValidityPeriod,"
    "Renewal",
    "ActivityTypeCode,ActivityType",
    "BuyerProfileURI,ContractingPartyType,ContractingActivity,Party",
    "PartyTypeCode,PartyType",
    "ID,Quantity,ActualDeliveryDate,ActualDeliveryTime,LatestDeliveryDate,"
    "LatestDeliveryTime,TrackingID,DeliveryAddress,AlternativeDeliveryLocation,"
    "EstimatedDeliveryPeriod,CarrierParty,DeliveryParty,Despatch,DeliveryTerms,Shipment",
    "ID,Name,CorporateRegistrationTypeCode,JurisdictionRegionAddress",
    "IdentificationCode,Name",
    "AccountID",
    "ID,UUID,Note,CreditedQuantity,LineExtensionAmount,TaxPointDate,AccountingCostCode,"
    "AccountingCost,PaymentPurposeCode,FreeOfChargeIndicator,InvoicePeriod,"
    "OrderLineReference,DiscrepancyResponse,DespatchLineReference,ReceiptLineReference,"
    "BillingReference,DocumentReference,PricingReference,OriginatorParty,Delivery,"
    "PaymentTerms,TaxTotal,AllowanceCharge,Item,Price,DeliveryTerms,SubCreditNoteLine,"
    "ItemPriceExtension",
    "FirstName,FamilyName,Title,MiddleName,NameSuffix,NationalityID,FinancialAccount,"
    "IdentityDocumentReference",
    "ConditionCode,ReferenceDate,ReferenceTime,Description,StatusReasonCode,StatusReason,"
    "SequenceID,Text,IndicationIndicator,Percent,ReliabilityPercent,Condition",
    "ID,IssuerParty",
    "ID,UUID,Note,DebitedQuantity,LineExtensionAmount,TaxPointDate,AccountingCostCode,"
    "AccountingCost,PaymentPurposeCode,DiscrepancyResponse,DespatchLineReference,"
    "ReceiptLineReference,BillingReference,DocumentReference,PricingReference,Delivery,"
    "TaxTotal,AllowanceCharge,Item,Price,SubDebitNoteLine",
    "Name,DeclarationTypeCode,Description,EvidenceSupplied",
    "ID,Name,LocaleCode",
    "ID,SpecialTerms,Amount",
    "BatchQuantity,ConsumerUnitQuantity,HazardousRiskIndicator",
    "Percent,LocationAddress,DependentLineReference",
    "ID,ActualDespatchDate,ActualDespatchTime,Instructions,DespatchAddress,DespatchParty,"
    "Contact,EstimatedDespatchPeriod",
    "ID,UUID,Note,LineStatusCode,DeliveredQuantity,BackorderQuantity,BackorderReason,"
    "OutstandingQuantity,OutstandingReason,OversupplyQuantity,OrderLineReference,"
    "DocumentReference,Item,Shipment",
    "ReferenceID,ResponseCode,Description,EffectiveDate,EffectiveTime,Status",
    "PrintQualifier,MaximumCopiesNumeric,Party",
    "Name,Description,TemplateDocumentReference",
    "RoleCode,RoleDescription",
    "LimitationDescription,ExpectedQuantity,MaximumQuantity,MinimumQuantity,"
    "PreSelectedParty",
    "DocumentID,ApprovalStatus,Remarks,EndorserParty,Signature",
    "CalculationMethodCode,FullnessIndicationCode,MeasurementFromLocation,"
    "MeasurementToLocation",
    "RoleCode,SequenceNumeric,Party,SignatoryContact",
    "TaxEnergyAmount,TaxEnergyOnAccountAmount,TaxEnergyBalanceAmount,TaxScheme",
    "ConsumptionReport,EnergyTaxReport,ConsumptionAverage,"
    "EnergyWaterConsumptionCorrection",
    "EnvironmentalEmissionTypeCode,ValueMeasure,Description,EmissionCalculationMethod",
    "EvaluationCriterionTypeCode,Description,ThresholdAmount,ThresholdQuantity,"
    "ExpressionCode,Expression,DurationPeriod,SuggestedEvidence",
    "IdentificationID,OccurrenceDate,OccurrenceTime,TypeCode,Description,"
    "CompletionIndicator,CurrentStatus,Contact,OccurenceLocation",
    "Comment,IssueDate,IssueTime",
    "LineNumberNumeric,ParticipatingLocationsLocation,RetailPlannedImpact,SupplyItem",
    "Comment,Quantity,EventTacticEnumeration,Period",
    "ConsumerIncentiveTacticTypeCode,DisplayTacticTypeCode,FeatureTacticTypeCode,"
    "TradeItemPackingLabelingTypeCode",
    "ID,EvidenceTypeCode,Description,CandidateStatement,EvidenceIssuingParty,"
    "DocumentReference,Language",
    "ID,Note,ThresholdValueComparisonCode,ThresholdQuantity,ExceptionStatusCode,"
    "CollaborationPriorityCode,ExceptionResolutionCode,SupplyChainActivityTypeCode,"
    "PerformanceMetricTypeCode,EffectivePeriod,SupplyItem,ForecastExceptionCriterionLine",
    "ID,Note,Description,ExceptionStatusCode,CollaborationPriorityCode,ResolutionCode,"
    "ComparedValueMeasure,SourceValueMeasure,VarianceQuantity,SupplyChainActivityTypeCode,"
    "PerformanceMetricTypeCode,ExceptionObservationPeriod,DocumentReference,"
    "ForecastException,SupplyItem",
    "SourceCurrencyCode,TargetCurrencyCode,CalculationRate,Date",
    "URI",
    "GuaranteeTypeCode,Description,LiabilityAmount,AmountRate,ConstitutionPeriod",
    "ID,CurrencyCode,PaymentNote,FinancialInstitutionBranch",
    "Name",
    "ForecastPurposeCode,ForecastTypeCode,IssueDate,IssueTime,DataSourceCode,"
    "ComparisonDataCode,ComparisonForecastIssueTime,ComparisonForecastIssueDate",
    "ForecastPurposeCode,ForecastTypeCode,ComparisonDataSourceCode,DataSourceCode,"
    "TimeDeltaDaysQuantity",
    "ID,Note,FrozenDocumentIndicator,ForecastTypeCode,ForecastPeriod,SalesItem",
    "ID,Note,Description,RevisedForecastLineID,SourceForecastIssueDate,"
    "SourceForecastIssueTime,AdjustmentReasonCode,ForecastPeriod,SalesItem",
    "ExpectedOperatorQuantity,MaximumOperatorQuantity,Justification,Frequency,"
    "DurationPeriod,SubsequentProcessTenderRequirement",
    "ID,Quantity,TransportEquipment",
    "Information,Reference,ApplicableAddress",
    "TransportEmergencyCardCode,PackingCriteriaCode,HazardousRegulationCode,"
    "InhalationToxicityZoneCode,TransportAuthorizationCode,MaximumTemperature,"
    "MinimumTemperature",
    "ID,PlacardNotation,PlacardEndorsement,AdditionalInformation,UNDGCode,"
    "EmergencyProceduresCode,MedicalFirstAidGuideCode,TechnicalName,CategoryName,"
    "HazardousCategoryCode,UpperOrangeHazardPlacardID,LowerOrangeHazardPlacardID,"
    "MarkingID,HazardClassID,NetWeightMeasure,NetVolumeMeasure,Quantity,ContactParty,"
    "SecondaryHazard,HazardousGoodsTransit,EmergencyTemperature,FlashpointTemperature,"
    "AdditionalTemperature",
    "ImmobilizationCertificateID,SecurityID,IssueDate,FaceValueAmount,MarketValueAmount,"
    "SharesNumberQuantity,IssuerParty",
    "ID,Note,Quantity,ManufacturerParty,Item",
    "ID,TenderingTerms,ProcurementProject",
    "ID,Note,Quantity,InventoryValueAmount,AvailabilityDate,AvailabilityStatusCode,Item,"
    "InventoryLocation",
    "ID,Note,InvoicedQuantity,LineExtensionAmount,OrderLineReference,"
    "DespatchLineReference,ReceiptLineReference,Delivery,AllowanceCharge,TaxTotal,"
    "WithholdingTaxTotal,Item,Price,SubInvoiceLine",
    "Description,Name,Keyword,BrandName,ModelName,BuyersItemIdentification,"
    "SellersItemIdentification,ManufacturersItemIdentification,"
    "AdditionalItemIdentification,OriginCountry,CommodityClassification,ItemInstance",
    "PriceAmount,Quantity",
    "TimeFrequencyCode,SupplyChainActivityTypeCode,ForecastTypeCode,"
    "PerformanceMetricTypeCode,Period,SalesItem",
    "ProductTraceID,ManufactureDate,ManufactureTime,BestBeforeDate,RegistrationID,"
    "SerialID,AdditionalItemProperty,LotIdentification",
    "LeadTimeMeasure,MinimumQuantity,MaximumQuantity,HazardousRiskIndicator,"
    "TradingRestrictions,ApplicableTerritoryAddress,Price,DeliveryUnit,"
    "ApplicableTaxCategory,Package,AllowanceCharge,DependentPriceReference",
    "FrozenPeriodDaysNumeric,MinimumInventoryQuantity,MultipleOrderQuantity,"
    "OrderIntervalDaysNumeric,ReplenishmentOwnerDescription,TargetServicePercent,"
    "TargetInventoryQuantity,EffectivePeriod,Item,ItemLocationQuantity",
    "Amount,TaxTotal",
    "ID,Name,ImportanceCode",
    "MinimumValue,MaximumValue",
    "LineReference,Response",
    "CoordinateSystemCode,LatitudeDegreesMeasure,LatitudeMinutesMeasure,"
    "LatitudeDirectionCode,LongitudeDegreesMeasure,LongitudeMinutesMeasure,"
    "LongitudeDirectionCode,AltitudeMeasure",
    "LotNumberID,ExpiryDate,AdditionalItemProperty",
    "ID,TransportModeCode,TransportMeansTypeCode,TransitDirectionCode,Instructions,"
    "TransitPeriod,TransportMeans,DriverPerson",
    "EstimatedConsumedQuantity,Note,PaymentTerms",
    "VesselID,VesselName,RadioCallSignID,ShipsRequirements,GrossTonnageMeasure,"
    "NetTonnageMeasure,RegistryCertificateDocumentReference,RegistryPortLocation",
    "MeterNumber,MeterName,MeterConstant,MeterConstantCode,TotalDeliveredQuantity,"
    "MeterReading,MeterProperty",
    "Name,NameCode,Value,ValueQuantity,ValueQualifier",
    "ID,MeterReadingType,MeterReadingTypeCode,PreviousMeterReadingDate,"
    "PreviousMeterQuantity,LatestMeterReadingDate,LatestMeterQuantity,"
    "PreviousMeterReadingMethod,PreviousMeterReadingMethodCode,LatestMeterReadingMethod,"
    "LatestMeterReadingMethodCode,MeterReadingComments,DeliveredQuantity",
    "MiscellaneousEventTypeCode,EventLineItem",
    "NotificationTypeCode,PostEventNotificationDurationMeasure,"
    "PreEventNotificationDurationMeasure,NotifyParty,NotificationPeriod,"
    "NotificationLocation",
    "SubstitutionStatusCode,Note,LineItem,SellerProposedSubstituteLineItem,"
    "SellerSubstitutedLineItem,BuyerProposedSubstituteLineItem,CatalogueLineReference,"
    "QuotationLineReference,OrderLineReference,DocumentReference",
    "LineID,SalesOrderLineID,UUID,LineStatusCode,OrderReference",
    "ID,SalesOrderID,IssueDate,OrderTypeCode,DocumentReference",
    "Shipment,Package",
    "ID,TransportHandlingUnitTypeCode,HandlingCode,HandlingInstructions,"
    "HazardousRiskIndicator,TotalGoodsItemQuantity,TotalPackageQuantity,DamageRemarks,"
    "TraceID,ActualPackage,TransportEquipment,TransportMeans,HazardousGoodsTransit,"
    "MeasurementDimension,MinimumTemperature,MaximumTemperature,"
    "FloorSpaceMeasurementDimension,PalletSpaceMeasurementDimension,"
    "ShipmentDocumentReference,CustomsDeclaration",
    "RegistrationName,CompanyID,RegistrationDate,SoleProprietorshipIndicator,"
    "CorporateStockAmount,FullyPaidSharesIndicator,CorporateRegistrationScheme,"
    "HeadOfficeParty",
    "RegistrationName,CompanyID,TaxScheme",
    "ID,MandateTypeCode,MaximumPaymentInstructionsNumeric,MaximumPaidAmount,SignatureID,"
    "PayerParty,PayerFinancialAccount,ValidityPeriod,PaymentReversalPeriod,Clause",
    "PaymentMeansCode,PaymentDueDate,PaymentChannelCode,InstructionNote,"
    "PayerFinancialAccount,PayeeFinancialAccount",
    "ID,Note,PerformanceValueQuantity,PerformanceMetricTypeCode,Period,Item",
    "AttributeID,PositionCode,DescriptionCode,Description",
    "ID,ActualPickupDate,ActualPickupTime,EarliestPickupDate,EarliestPickupTime,"
    "LatestPickupDate,LatestPickupTime,PickupLocation,PickupParty",
    "ID,IssueDate,IssueTime,Description,NotaryParty,AgentParty,WitnessParty,"
    "MandateDocumentReference",
    "ID,StatusCode,ValidityPeriod,PreviousPriceList",
    "OriginalItemLocationQuantity,AlternativeConditionPrice",
    "PreviousCancellationReasonCode,ProcessReasonCode,ProcessReason,Description",
    "ID,Name,Description,ProcurementTypeCode,ProcurementSubTypeCode,QualityControlCode,"
    "RequiredFeeAmount,FeeDescription,RequestedDeliveryDate,"
    "EstimatedOverallContractQuantity,Note,RequestedTenderTotal,"
    "MainCommodityClassification,AdditionalCommodityClassification,RealizedLocation,"
    "PlannedPeriod,ContractExtension,RequestForTenderLine",
    "ID,UUID,IssueDate,WorkPhaseReference",
    "PromotionalEventTypeCode,SubmissionDate,FirstShipmentAvailibilityDate,"
    "LatestProposalAcceptanceDate,PromotionalSpecification",
    "Amount,EventLineItem",
    "SpecificationID,PromotionalEventLineItem,EventTactic",
    "AdmissionCode,ExclusionReason,Resolution,ResolutionDate,ResolutionTime,"
    "ProcurementProjectLot",
    "ID,Note,Quantity,LineExtensionAmount,TotalTaxAmount,RequestForQuotationLineID,"
    "DocumentReference,LineItem,SellerProposedSubstituteLineItem,AlternativeLineItem,"
    "RequestLineReference",
    "TrainID,RailCarID",
    "ID,UUID,Note,ReceivedQuantity,ShortQuantity,ShortageActionCode,RejectedQuantity,"
    "RejectReasonCode,RejectReason,RejectActionCode,QuantityDiscrepancyCode,"
    "OversupplyQuantity,ReceivedDate,TimingComplaintCode,TimingComplaint,"
    "OrderLineReference,DespatchLineReference,DocumentReference,Item,Shipment",
    "ID,Note,UUID,BalanceBroughtForwardIndicator,DebitLineAmount,CreditLineAmount,"
    "AccountingCostCode,AccountingCost,PenaltySurchargePercent,Amount,PaymentPurposeCode,"
    "ReminderPeriod,BillingReference,ExchangeRate",
    "ID,Note,UUID,DebitLineAmount,CreditLineAmount,BalanceAmount,PaymentPurposeCode,"
    "InvoicingPartyReference,AccountingSupplierParty,AccountingCustomerParty,"
    "BuyerCustomerParty,SellerSupplierParty,OriginatorCustomerParty,PayeeParty,"
    "InvoicePeriod,BillingReference,DocumentReference,ExchangeRate",
    "Amount,Period",
    "ID,UUID,Note,OptionalLineItemIndicator,PrivacyCode,SecurityClassificationCode,"
    "DocumentReference,LineItem",
    "ID,UUID,Note,Quantity,MinimumQuantity,MaximumQuantity,TaxIncludedIndicator,"
    "MinimumAmount,MaximumAmount,EstimatedAmount,DocumentReference,DeliveryPeriod,"
    "RequiredItemLocationQuantity,WarrantyValidityPeriod,Item,SubRequestForTenderLine",
    "EstimatedOverallContractAmount,TotalAmount,TaxIncludedIndicator,MinimumAmount,"
    "MaximumAmount,MonetaryScope,AverageSubsequentContractAmount,ApplicableTaxCategory",
    "ValidatorID,ValidationResultCode,ValidationDate,ValidationTime,ValidateProcess,"
    "ValidateTool,ValidateToolVersion,SignatoryParty",
    "Amount,ForecastPurposeCode,ForecastTypeCode,Period",
    "LicensePlateID",
    "Quantity,ActivityProperty,TaxExclusivePrice,TaxInclusivePrice,Item",
    "WeekDayCode",
    "ID,PlacardNotation,PlacardEndorsement,EmergencyProceduresCode,Extension",
    "ID,ServiceTypeCode,ServiceType,Party,SellerContact",
    "PartecipationPercent,Party",
    "ID,SignatoryParty,DigitalSignatureAttachment",
    "Name,TendererRequirementTypeCode,Description,LegalReference,SuggestedEvidence",
    "ID,Note,UUID,BalanceBroughtForwardIndicator,DebitLineAmount,CreditLineAmount,"
    "BalanceAmount,PaymentPurposeCode,PaymentMeans,PaymentTerms,BuyerCustomerParty,"
    "SellerSupplierParty,OriginatorCustomerParty,AccountingCustomerParty,"
    "AccountingSupplierParty,PayeeParty,InvoicePeriod,BillingReference,DocumentReference,"
    "ExchangeRate,AllowanceCharge,CollectedPayment",
    "ID,Note,Quantity,ValueAmount,AvailabilityDate,AvailabilityStatusCode,Item",
    "LocationID,Location,MeasurementDimension",
    "ID,Note,Quantity,LineExtensionAmount,TotalTaxAmount,OrderableUnit,"
    "ContentUnitQuantity,OrderQuantityIncrementNumeric,MinimumOrderQuantity,"
    "MaximumOrderQuantity,WarrantyInformation,PackLevelCode,DocumentReference,Item,"
    "OfferedItemLocationQuantity,ReplacementRelatedItem,WarrantyParty,"
    "WarrantyValidityPeriod,SubTenderLine,CallForTendersLineReference,"
    "CallForTendersDocumentReference",
    "ConsumptionID,SpecificationTypeCode,Note,TotalMeteredQuantity,SubscriberParty,"
    "UtilityConsumptionPoint,OnAccountPayment,Consumption,SupplierConsumption",
    "Description,UtilitySupplierParty,UtilityCustomerParty,Consumption,Contract,"
    "ConsumptionLine",
    "ID,Name,TaxTypeCode",
    "TaxableAmount,TaxAmount,CalculationSequenceNumeric,TransactionCurrencyTaxAmount,"
    "Percent,BaseUnitMeasure,PerUnitAmount,TaxCategory",
    "TaxAmount,TaxSubtotal",
    "ID,CallDate,CallTime,ServiceNumberCalled,TelecommunicationsServiceCategory,"
    "TelecommunicationsServiceCategoryCode,MovieTitle,RoamingPartnerName,PayPerView,"
    "Quantity,TelecommunicationsServiceCall,TelecommunicationsServiceCallCode,"
    "CallBaseAmount,CallExtensionAmount,Price,Country,ExchangeRate,AllowanceCharge,"
    "TaxTotal,CallDuty,TimeDuty",
    "TelecommunicationsSupplyType,TelecommunicationsSupplyTypeCode,PrivacyCode,"
    "Description,TotalAmount,TelecommunicationsSupplyLine",
    "ID,PhoneNumber,Description,LineExtensionAmount,ExchangeRate,AllowanceCharge,TaxTotal,"
    "TelecommunicationsService",
    "TenderEnvelopeID,TenderEnvelopeTypeCode,Description,OpenTenderID,"
    "ProcurementProjectLot,DocumentTenderRequirement",
    "TenderResultCode,Description,AdvertisementAmount,AwardDate,AwardTime,"
    "ReceivedTenderQuantity,LowerTenderAmount,HigherTenderAmount,StartDate,"
    "ReceivedElectronicTenderQuantity,ReceivedForeignTenderQuantity,Contract,"
    "AwardedTenderedProject,ContractFormalizationPeriod,SubcontractTerms,WinningParty",
    "InterestedProcurementProjectLot,MainQualifyingParty,AdditionalQualifyingParty",
    "CompanyLegalFormCode,CompanyLegalForm,PersonalSituation,OperatingYearsQuantity,"
    "EmployeeQuantity,Description,RequiredBusinessClassificationScheme,"
    "TechnicalEvaluationCriterion,FinancialEvaluationCriterion,"
    "SpecificTendererRequirement,EconomicOperatorRole",
    "ID,OriginalContractingSystemID,Description,NegotiationDescription,ProcedureCode,"
    "UrgencyCode,ExpenseCode,PartPresentationCode,ContractingSystemCode,"
    "SubmissionMethodCode,CandidateReductionConstraintIndicator,"
    "GovernmentAgreementConstraintIndicator,DocumentAvailabilityPeriod,"
    "TenderSubmissionDeadlinePeriod,InvitationSubmissionPeriod,"
    "ParticipationRequestReceptionPeriod,NoticeDocumentReference,"
    "AdditionalDocumentReference,ProcessJustification,EconomicOperatorShortList,"
    "OpenTenderEvent,AuctionTerms,FrameworkAgreement",
    "AwardingMethodTypeCode,PriceEvaluationCode,MaximumVariantQuantity,"
    "VariantConstraintIndicator,AcceptedVariantsDescription,"
    "PriceRevisionFormulaDescription,FundingProgramCode,FundingProgram,"
    "MaximumAdvertisementAmount,Note,PaymentFrequencyCode,EconomicOperatorRegistryURI,"
    "RequiredCurriculaIndicator,OtherConditionsIndicator,AdditionalConditions,"
    "LatestSecurityClearanceDate,DocumentationFeeAmount,PenaltyClause,"
    "RequiredFinancialGuarantee,ProcurementLegislationDocumentReference,"
    "FiscalLegislationDocumentReference,EnvironmentalLegislationDocumentReference,"
    "EmploymentLegislationDocumentReference,ContractualDocumentReference,"
    "CallForTendersDocumentReference,WarrantyValidityPeriod,PaymentTerms,"
    "TendererQualificationRequest,AllowedSubcontractTerms,TenderPreparation,"
    "ContractExecutionRequirement,AwardingTerms,AdditionalInformationParty,"
    "DocumentProviderParty,TenderRecipientParty,ContractResponsibleParty,"
    "TenderEvaluationParty,TenderValidityPeriod,ContractAcceptancePeriod,AppealTerms,"
    "Language,BudgetAccountLine,ReplacedNoticeDocumentReference",
    "ID,FinancingInstrumentCode,ContractDocumentReference,DocumentReference,"
    "FinancingParty,FinancingFinancialAccount,Clause",
    "ID,ActionCode,Description,DocumentReference",
    "ID,SealIssuerTypeCode,Condition,SealStatusCode,SealingPartyType",
    "TransportUserSpecialTerms,TransportServiceProviderSpecialTerms,ChangeConditions,"
    "PaymentTerms,DeliveryTerms,BonusPaymentTerms,CommissionPaymentTerms,"
    "PenaltyPaymentTerms,EnvironmentalEmission,NotificationRequirement,"
    "ServiceChargePaymentTerms",
    "SequenceNumeric,ReferenceDate,ReferenceTime,ReliabilityPercent,Remarks,"
    "StatusLocation,ActualArrivalTransportEvent,ActualDepartureTransportEvent,"
    "EstimatedDepartureTransportEvent,EstimatedArrivalTransportEvent,"
    "PlannedDepartureTransportEvent,PlannedArrivalTransportEvent",
    "SequenceNumeric,TransportExecutionPlanReferenceID,TransportationService,"
    "TransportServiceProviderParty,ReferencedConsignment,ShipmentStage",
    "PriceAmount,TimeAmount",
    "ID,SubscriberID,SubscriberType,SubscriberTypeCode,Description,PackQuantity,"
    "PackSizeNumeric,ConsumptionType,ConsumptionTypeCode,CurrentChargeType,"
    "CurrentChargeTypeCode,OneTimeChargeType,OneTimeChargeTypeCode,TaxCategory,Contract",
    "URI,Password,Login",
    "Rank,Party",
    "ID,WorkPhaseCode,WorkPhase,ProgressPercent,StartDate,EndDate,"
    "WorkOrderDocumentReference",
};

// Each entry pairs an element name, without namespace prefix, with the index of its list in Lists.
// Names with the same children share an index, so a change to one list reaches them all: TaxTotal
// and WithholdingTaxTotal both use 203, and InvoiceLine and SubInvoiceLine both use 133. For
// example, InvoiceLine gives 133, whose list names TaxTotal; that gives 203,
// "TaxAmount,TaxSubtotal"; TaxSubtotal then gives 202. The key is the name alone, so an element
// has one order under whatever parent it stands. Names ascend by character code, capitals before
// small letters (BillToParty before BillingReference); keep that order and add no duplicates, or a
// binary search over them would fail.
static const TAggregate Aggregates[] = {
    {"AcceptanceTransportEvent", 0},
    {"AccessoryRelatedItem", 1},
    {"AccountingContact", 2},
    {"AccountingCustomerParty", 3},
    {"AccountingSupplierParty", 4},
    {"ActivityDataLine", 5},
    {"ActivityFinalLocation", 6},
    {"ActivityOriginLocation", 6},
    {"ActivityPeriod", 7},
    {"ActivityProperty", 8},
    {"ActualArrivalTransportEvent", 0},
    {"ActualDepartureTransportEvent", 0},
    {"ActualPackage", 9},
    {"ActualPickupTransportEvent", 0},
    {"ActualWaypointTransportEvent", 0},
    {"AdditionalCommodityClassification", 10},
    {"AdditionalDocumentReference", 11},
    {"AdditionalDocumentResponse", 12},
    {"AdditionalInformationParty", 13},
    {"AdditionalItemIdentification", 14},
    {"AdditionalItemProperty", 15},
    {"AdditionalQualifyingParty", 16},
    {"AdditionalTemperature", 17},
    {"AdditionalTransportationService", 18},
    {"Address", 19},
    {"AddressLine", 20},
    {"AgentParty", 13},
    {"AirTransport", 21},
    {"AllowanceCharge", 22},
    {"AllowedSubcontractTerms", 23},
    {"AlternativeConditionPrice", 24},
    {"AlternativeDeliveryLocation", 6},
    {"AlternativeLineItem", 25},
    {"AnticipatedMonetaryTotal", 26},
    {"AppealInformationParty", 13},
    {"AppealReceiverParty", 13},
    {"AppealTerms", 27},
    {"ApplicableAddress", 19},
    {"ApplicablePeriod", 7},
    {"ApplicableRegulation", 28},
    {"ApplicableTaxCategory", 29},
    {"ApplicableTerritoryAddress", 19},
    {"ApplicableTransportMeans", 30},
    {"AtLocation", 6},
    {"AttachedTransportEquipment", 31},
    {"Attachment", 32},
    {"AuctionTerms", 33},
    {"AvailabilityTransportEvent", 0},
    {"AwardedTenderedProject", 34},
    {"AwardingCriterion", 35},
    {"AwardingCriterionResponse", 36},
    {"AwardingTerms", 37},
    {"BeneficiaryParty", 13},
    {"BillOfLadingHolderParty", 13},
    {"BillToParty", 13},
    {"BillingReference", 38},
    {"BillingReferenceLine", 39},
    {"BonusPaymentTerms", 40},
    {"Branch", 41},
    {"BudgetAccount", 42},
    {"BudgetAccountLine", 43},
    {"BusinessClassificationScheme", 44},
    {"BuyerContact", 2},
    {"BuyerCustomerParty", 3},
    {"BuyerProposedSubstituteLineItem", 25},
    {"BuyersItemIdentification", 14},
    {"CallDuty", 45},
    {"CallForTendersDocumentReference", 11},
    {"CallForTendersLineReference", 46},
    {"Capability", 47},
    {"CardAccount", 48},
    {"CarrierParty", 13},
    {"CatalogueDocumentReference", 11},
    {"CatalogueItemIdentification", 14},
    {"CatalogueItemSpecificationUpdateLine", 49},
    {"CatalogueLine", 50},
    {"CatalogueLineReference", 46},
    {"CataloguePricingUpdateLine", 51},
    {"CatalogueReference", 52},
    {"CatalogueRequestLine", 53},
    {"CategorizesClassificationCategory", 54},
    {"Certificate", 55},
    {"CertificateOfOriginApplication", 56},
    {"ChildConsignment", 57},
    {"ClassificationCategory", 54},
    {"ClassificationScheme", 44},
    {"ClassifiedTaxCategory", 29},
    {"Clause", 58},
    {"CollectPaymentTerms", 40},
    {"CollectedPayment", 59},
    {"CommissionPaymentTerms", 40},
    {"CommodityClassification", 10},
    {"Communication", 60},
    {"ComplementaryRelatedItem", 1},
    {"CompletedTask", 61},
    {"ComponentRelatedItem", 1},
    {"Condition", 62},
    {"ConsigneeParty", 13},
    {"Consignment", 57},
    {"ConsignorParty", 13},
    {"ConsolidatedShipment", 63},
    {"ConstitutionPeriod", 7},
    {"Consumption", 64},
    {"ConsumptionAverage", 65},
    {"ConsumptionCorrection", 66},
    {"ConsumptionHistory", 67},
    {"ConsumptionLine", 68},
    {"ConsumptionPoint", 69},
    {"ConsumptionReport", 70},
    {"ConsumptionReportReference", 71},
    {"Contact", 2},
    {"ContactParty", 13},
    {"ContainedGoodsItem", 72},
    {"ContainedInTransportEquipment", 31},
    {"ContainedPackage", 9},
    {"ContainingPackage", 9},
    {"ContainingTransportEquipment", 31},
    {"Contract", 73},
    {"ContractAcceptancePeriod", 7},
    {"ContractDocumentReference", 11},
    {"ContractExecutionRequirement", 74},
    {"ContractExtension", 75},
    {"ContractFormalizationPeriod", 7},
    {"ContractResponsibleParty", 13},
    {"ContractingActivity", 76},
    {"ContractingParty", 77},
    {"ContractingPartyType", 78},
    {"ContractorCustomerParty", 3},
    {"ContractualDelivery", 79},
    {"ContractualDocumentReference", 11},
    {"CorporateRegistrationScheme", 80},
    {"Country", 81},
    {"CreditAccount", 82},
    {"CreditNoteDocumentReference", 11},
    {"CreditNoteLine", 83},
    {"CrewMemberPerson", 84},
    {"CurrentStatus", 85},
    {"CustomerParty", 3},
    {"CustomsAgentParty", 13},
    {"CustomsDeclaration", 86},
    {"DebitNoteDocumentReference", 11},
    {"DebitNoteLine", 87},
    {"Declaration", 88},
    {"DefaultLanguage", 89},
    {"DeletedCatalogueReference", 52},
    {"Delivery", 79},
    {"DeliveryAddress", 19},
    {"DeliveryContact", 2},
    {"DeliveryCustomerParty", 3},
    {"DeliveryLocation", 6},
    {"DeliveryParty", 13},
    {"DeliveryPeriod", 7},
    {"DeliveryTerms", 90},
    {"DeliveryTransportEvent", 0},
    {"DeliveryUnit", 91},
    {"DependentLineReference", 46},
    {"DependentPriceReference", 92},
    {"Despatch", 93},
    {"DespatchAddress", 19},
    {"DespatchContact", 2},
    {"DespatchDocumentReference", 11},
    {"DespatchLine", 94},
    {"DespatchLineReference", 46},
    {"DespatchLocation", 6},
    {"DespatchParty", 13},
    {"DespatchSupplierParty", 4},
    {"DestinationCountry", 81},
    {"DetentionTransportEvent", 0},
    {"DigitalSignatureAttachment", 32},
    {"Dimension", 62},
    {"DisbursementPaymentTerms", 40},
    {"DischargeTransportEvent", 0},
    {"DiscrepancyResponse", 95},
    {"DocumentAvailabilityPeriod", 7},
    {"DocumentDistribution", 96},
    {"DocumentProviderParty", 13},
    {"DocumentReference", 11},
    {"DocumentResponse", 12},
    {"DocumentTenderRequirement", 97},
    {"DriverPerson", 84},
    {"DropoffTransportEvent", 0},
    {"DurationPeriod", 7},
    {"Duty", 45},
    {"EconomicOperatorRole", 98},
    {"EconomicOperatorShortList", 99},
    {"EffectivePeriod", 7},
    {"EmbassyEndorsement", 100},
    {"EmergencyTemperature", 17},
    {"EmissionCalculationMethod", 101},
    {"EmploymentLegislationDocumentReference", 11},
    {"Endorsement", 100},
    {"EndorserParty", 102},
    {"EnergyTaxReport", 103},
    {"EnergyWaterConsumptionCorrection", 66},
    {"EnergyWaterSupply", 104},
    {"EnvironmentalEmission", 105},
    {"EnvironmentalLegislationDocumentReference", 11},
    {"EstimatedArrivalTransportEvent", 0},
    {"EstimatedDeliveryPeriod", 7},
    {"EstimatedDepartureTransportEvent", 0},
    {"EstimatedDespatchPeriod", 7},
    {"EstimatedDurationPeriod", 7},
    {"EstimatedTransitPeriod", 7},
    {"EvaluationCriterion", 106},
    {"Event", 107},
    {"EventComment", 108},
    {"EventLineItem", 109},
    {"EventTactic", 110},
    {"EventTacticEnumeration", 111},
    {"Evidence", 112},
    {"EvidenceDocumentReference", 11},
    {"EvidenceIssuingParty", 13},
    {"EvidenceSupplied", 14},
    {"ExaminationTransportEvent", 0},
    {"ExceptionCriteriaLine", 113},
    {"ExceptionNotificationLine", 114},
    {"ExceptionObservationPeriod", 7},
    {"ExchangeRate", 115},
    {"ExportCountry", 81},
    {"ExportationTransportEvent", 0},
    {"ExporterParty", 13},
    {"ExternalReference", 116},
    {"ExtraAllowanceCharge", 22},
    {"FinalDeliveryParty", 13},
    {"FinalDeliveryTransportationService", 18},
    {"FinalDestinationCountry", 81},
    {"FinalFinancialGuarantee", 117},
    {"FinancialAccount", 118},
    {"FinancialCapability", 47},
    {"FinancialEvaluationCriterion", 106},
    {"FinancialGuarantee", 117},
    {"FinancialInstitution", 119},
    {"FinancialInstitutionBranch", 41},
    {"FinancingFinancialAccount", 118},
    {"FinancingParty", 13},
    {"FirstArrivalPortLocation", 6},
    {"FiscalLegislationDocumentReference", 11},
    {"FlashpointTemperature", 17},
    {"FloorSpaceMeasurementDimension", 62},
    {"ForecastException", 120},
    {"ForecastExceptionCriterionLine", 121},
    {"ForecastLine", 122},
    {"ForecastPeriod", 7},
    {"ForecastRevisionLine", 123},
    {"ForeignExchangeContract", 73},
    {"FrameworkAgreement", 124},
    {"FreightAllowanceCharge", 22},
    {"FreightChargeLocation", 6},
    {"FreightForwarderParty", 13},
    {"FrequencyPeriod", 7},
    {"FromLocation", 6},
    {"GoodsItem", 72},
    {"GoodsItemContainer", 125},
    {"GuaranteeDocumentReference", 11},
    {"GuarantorParty", 13},
    {"GuidanceDocumentReference", 11},
    {"HandlingTransportEvent", 0},
    {"HandlingUnitDespatchLine", 94},
    {"HaulageTradingTerms", 126},
    {"HazardousGoodsTransit", 127},
    {"HazardousItem", 128},
    {"HazardousItemNotificationParty", 13},
    {"HeadOfficeParty", 13},
    {"IdentityDocumentReference", 11},
    {"ImmobilizedSecurity", 129},
    {"ImporterParty", 13},
    {"InformationContentProviderParty", 13},
    {"InstructionForReturnsLine", 130},
    {"InsuranceEndorsement", 100},
    {"InsuranceParty", 13},
    {"InterestedParty", 13},
    {"InterestedProcurementProjectLot", 131},
    {"InventoryLocation", 6},
    {"InventoryPeriod", 7},
    {"InventoryReportLine", 132},
    {"InventoryReportingParty", 13},
    {"InvitationSubmissionPeriod", 7},
    {"InvoiceDocumentReference", 11},
    {"InvoiceLine", 133},
    {"InvoicePeriod", 7},
    {"IssuerEndorsement", 100},
    {"IssuerParty", 13},
    {"IssuingCountry", 81},
    {"Item", 134},
    {"ItemComparison", 135},
    {"ItemIdentification", 14},
    {"ItemInformationRequestLine", 136},
    {"ItemInstance", 137},
    {"ItemLocationQuantity", 138},
    {"ItemManagementProfile", 139},
    {"ItemPriceExtension", 140},
    {"ItemProperty", 15},
    {"ItemPropertyGroup", 141},
    {"ItemPropertyRange", 142},
    {"ItemSpecificationDocumentReference", 11},
    {"JurisdictionRegionAddress", 19},
    {"KeywordItemProperty", 15},
    {"Language", 89},
    {"LastExitPortLocation", 6},
    {"LegalDocumentReference", 11},
    {"LegalMonetaryTotal", 26},
    {"LineItem", 25},
    {"LineReference", 46},
    {"LineResponse", 143},
    {"LineValidityPeriod", 7},
    {"LoadingLocation", 6},
    {"LoadingPortLocation", 6},
    {"LoadingProofParty", 13},
    {"LoadingTransportEvent", 0},
    {"Location", 6},
    {"LocationAddress", 19},
    {"LocationCoordinate", 144},
    {"LogisticsOperatorParty", 13},
    {"LotIdentification", 145},
    {"MainCarriageShipmentStage", 146},
    {"MainCommodityClassification", 10},
    {"MainOnAccountPayment", 147},
    {"MainPeriod", 7},
    {"MainQualifyingParty", 16},
    {"MainTransportationService", 18},
    {"MandateDocumentReference", 11},
    {"ManufacturerParty", 13},
    {"ManufacturersItemIdentification", 14},
    {"MaritimeTransport", 148},
    {"MasterPerson", 84},
    {"MaximumDeliveryUnit", 91},
    {"MaximumTemperature", 17},
    {"MeasurementDimension", 62},
    {"MeasurementFromLocation", 6},
    {"MeasurementToLocation", 6},
    {"MediationParty", 13},
    {"Meter", 149},
    {"MeterProperty", 150},
    {"MeterReading", 151},
    {"MinimumDeliveryUnit", 91},
    {"MinimumTemperature", 17},
    {"MinutesDocumentReference", 11},
    {"MiscellaneousEvent", 152},
    {"MonetaryTotal", 26},
    {"MortgageHolderParty", 13},
    {"NominationPeriod", 7},
    {"NotaryParty", 13},
    {"NoticeDocumentReference", 11},
    {"NotificationLocation", 6},
    {"NotificationPeriod", 7},
    {"NotificationRequirement", 153},
    {"NotifyParty", 13},
    {"OccurenceLocation", 6},
    {"OfferedItemLocationQuantity", 138},
    {"OnAccountPayment", 147},
    {"OnCarriageShipmentStage", 146},
    {"OpenTenderEvent", 107},
    {"OperatingParty", 13},
    {"OptionValidityPeriod", 7},
    {"OptionalTakeoverTransportEvent", 0},
    {"OrderDocumentReference", 11},
    {"OrderLine", 154},
    {"OrderLineReference", 155},
    {"OrderReference", 156},
    {"OrderedShipment", 157},
    {"OriginAddress", 19},
    {"OriginCountry", 81},
    {"OriginalDepartureCountry", 81},
    {"OriginalDespatchParty", 13},
    {"OriginalDespatchTransportationService", 18},
    {"OriginalDocumentReference", 11},
    {"OriginalItemLocationQuantity", 138},
    {"OriginatorCustomerParty", 3},
    {"OriginatorDocumentReference", 11},
    {"OriginatorParty", 13},
    {"OtherCommunication", 60},
    {"OwnerParty", 13},
    {"Package", 9},
    {"PackagedTransportHandlingUnit", 158},
    {"PalletSpaceMeasurementDimension", 62},
    {"ParentDocumentLineReference", 46},
    {"ParentDocumentReference", 11},
    {"ParticipatingLocationsLocation", 6},
    {"ParticipationRequestReceptionPeriod", 7},
    {"Party", 13},
    {"PartyIdentification", 14},
    {"PartyLegalEntity", 159},
    {"PartyName", 119},
    {"PartyTaxScheme", 160},
    {"PassengerPerson", 84},
    {"PayeeFinancialAccount", 118},
    {"PayeeParty", 13},
    {"PayerFinancialAccount", 118},
    {"PayerParty", 13},
    {"Payment", 59},
    {"PaymentAlternativeExchangeRate", 115},
    {"PaymentExchangeRate", 115},
    {"PaymentMandate", 161},
    {"PaymentMeans", 162},
    {"PaymentReversalPeriod", 7},
    {"PaymentTerms", 40},
    {"PenaltyClause", 58},
    {"PenaltyPaymentTerms", 40},
    {"PenaltyPeriod", 7},
    {"PerformanceDataLine", 163},
    {"PerformingCarrierParty", 13},
    {"Period", 7},
    {"Person", 84},
    {"PhysicalAttribute", 164},
    {"PhysicalLocation", 6},
    {"Pickup", 165},
    {"PickupLocation", 6},
    {"PickupParty", 13},
    {"PickupTransportEvent", 0},
    {"PlannedArrivalTransportEvent", 0},
    {"PlannedDeliveryTransportEvent", 0},
    {"PlannedDepartureTransportEvent", 0},
    {"PlannedPeriod", 7},
    {"PlannedPickupTransportEvent", 0},
    {"PlannedWaypointTransportEvent", 0},
    {"PositioningTransportEvent", 0},
    {"PostalAddress", 19},
    {"PowerOfAttorney", 166},
    {"PreCarriageShipmentStage", 146},
    {"PreSelectedParty", 13},
    {"PrepaidPayment", 59},
    {"PrepaidPaymentTerms", 40},
    {"PreparationParty", 13},
    {"PresentationPeriod", 7},
    {"PreviousDocumentReference", 11},
    {"PreviousPriceList", 167},
    {"Price", 24},
    {"PriceExtension", 140},
    {"PriceList", 167},
    {"PricingExchangeRate", 115},
    {"PricingReference", 168},
    {"ProcessJustification", 169},
    {"ProcurementLegislationDocumentReference", 11},
    {"ProcurementProject", 170},
    {"ProcurementProjectLot", 131},
    {"ProjectReference", 171},
    {"PromisedDeliveryPeriod", 7},
    {"PromotionalEvent", 172},
    {"PromotionalEventLineItem", 173},
    {"PromotionalSpecification", 174},
    {"ProviderParty", 13},
    {"QualificationResolution", 175},
    {"QualifyingParty", 16},
    {"QuarantineTransportEvent", 0},
    {"QuotationDocumentReference", 11},
    {"QuotationLine", 176},
    {"QuotationLineReference", 46},
    {"QuotedMonetaryTotal", 26},
    {"RailTransport", 177},
    {"RangeDimension", 62},
    {"RealizedLocation", 6},
    {"ReceiptDocumentReference", 11},
    {"ReceiptLine", 178},
    {"ReceiptLineReference", 46},
    {"ReceiptTransportEvent", 0},
    {"ReceivedHandlingUnitReceiptLine", 178},
    {"ReceiverParty", 13},
    {"RecipientCustomerParty", 3},
    {"RecipientParty", 13},
    {"ReferencedConsignment", 57},
    {"ReferencedContract", 73},
    {"ReferencedGoodsItem", 72},
    {"ReferencedPackage", 9},
    {"ReferencedShipment", 63},
    {"ReferencedTransportEquipment", 31},
    {"RegistrationAddress", 19},
    {"RegistryCertificateDocumentReference", 11},
    {"RegistryPortLocation", 6},
    {"Regulation", 28},
    {"RelatedCatalogueReference", 52},
    {"RelatedItem", 1},
    {"ReminderDocumentReference", 11},
    {"ReminderLine", 179},
    {"ReminderPeriod", 7},
    {"RemittanceAdviceLine", 180},
    {"Renewal", 181},
    {"ReplacedNoticeDocumentReference", 11},
    {"ReplacedRelatedItem", 1},
    {"ReplacementRelatedItem", 1},
    {"ReportedShipment", 63},
    {"ReportingPerson", 84},
    {"RequestForQuotationDocumentReference", 11},
    {"RequestForQuotationLine", 182},
    {"RequestForTenderLine", 183},
    {"RequestLineReference", 46},
    {"RequestedArrivalTransportEvent", 0},
    {"RequestedCatalogueReference", 52},
    {"RequestedClassificationScheme", 44},
    {"RequestedDeliveryPeriod", 7},
    {"RequestedDeliveryTransportEvent", 0},
    {"RequestedDepartureTransportEvent", 0},
    {"RequestedDespatchPeriod", 7},
    {"RequestedDocumentReference", 11},
    {"RequestedLanguage", 89},
    {"RequestedMonetaryTotal", 26},
    {"RequestedPickupTransportEvent", 0},
    {"RequestedStatusLocation", 6},
    {"RequestedStatusPeriod", 7},
    {"RequestedTenderTotal", 184},
    {"RequestedValidityPeriod", 7},
    {"RequestedWaypointTransportEvent", 0},
    {"RequiredBusinessClassificationScheme", 44},
    {"RequiredClassificationScheme", 44},
    {"RequiredFinancialGuarantee", 117},
    {"RequiredItemLocationQuantity", 138},
    {"RequiredRelatedItem", 1},
    {"ResidenceAddress", 19},
    {"ResolutionDocumentReference", 11},
    {"Response", 95},
    {"ResponsibleTransportServiceProviderParty", 13},
    {"ResultOfVerification", 185},
    {"RetailPlannedImpact", 186},
    {"RetailerCustomerParty", 3},
    {"ReturnAddress", 19},
    {"RoadTransport", 187},
    {"SalesItem", 188},
    {"ScheduledServiceFrequency", 189},
    {"SecondaryHazard", 190},
    {"SecurityOfficerPerson", 84},
    {"SelfBilledCreditNoteDocumentReference", 11},
    {"SelfBilledInvoiceDocumentReference", 11},
    {"SellerContact", 2},
    {"SellerProposedSubstituteLineItem", 25},
    {"SellerSubstitutedLineItem", 25},
    {"SellerSupplierParty", 4},
    {"SellersItemIdentification", 14},
    {"SenderParty", 13},
    {"ServiceAllowanceCharge", 22},
    {"ServiceChargePaymentTerms", 40},
    {"ServiceEndTimePeriod", 7},
    {"ServiceFrequency", 189},
    {"ServiceProviderParty", 191},
    {"ServiceStartTimePeriod", 7},
    {"SettlementPeriod", 7},
    {"ShareholderParty", 192},
    {"Shipment", 63},
    {"ShipmentDocumentReference", 11},
    {"ShipmentStage", 146},
    {"ShipsSurgeonPerson", 84},
    {"SignatoryContact", 2},
    {"SignatoryParty", 13},
    {"Signature", 193},
    {"SourceCatalogueReference", 52},
    {"SourceIssuerParty", 13},
    {"SpecificTendererRequirement", 194},
    {"StandardItemIdentification", 14},
    {"StatementDocumentReference", 11},
    {"StatementLine", 195},
    {"StatementPeriod", 7},
    {"Status", 85},
    {"StatusLocation", 6},
    {"StatusPeriod", 7},
    {"StockAvailabilityReportLine", 196},
    {"StorageLocation", 6},
    {"StorageTransportEvent", 0},
    {"Stowage", 197},
    {"SubCreditNoteLine", 83},
    {"SubDebitNoteLine", 87},
    {"SubInvoiceLine", 133},
    {"SubLineItem", 25},
    {"SubRequestForTenderLine", 183},
    {"SubTenderLine", 198},
    {"SubcontractTerms", 23},
    {"SubcontractorParty", 13},
    {"SubordinateAwardingCriterion", 35},
    {"SubordinateAwardingCriterionResponse", 36},
    {"SubscriberConsumption", 199},
    {"SubscriberParty", 13},
    {"SubsequentProcessTenderRequirement", 97},
    {"SubsidiaryLocation", 6},
    {"SubstituteCarrierParty", 13},
    {"SuggestedEvidence", 112},
    {"SupplierConsumption", 200},
    {"SupplierParty", 4},
    {"SupplyChainActivityDataLine", 5},
    {"SupplyItem", 134},
    {"SupportedCommodityClassification", 10},
    {"SupportedTransportEquipment", 31},
    {"SupportingDocumentReference", 11},
    {"TakeoverTransportEvent", 0},
    {"TaxCategory", 29},
    {"TaxExchangeRate", 115},
    {"TaxExclusivePrice", 24},
    {"TaxInclusivePrice", 24},
    {"TaxRepresentativeParty", 13},
    {"TaxScheme", 201},
    {"TaxSubtotal", 202},
    {"TaxTotal", 203},
    {"TechnicalCapability", 47},
    {"TechnicalCommitteePerson", 84},
    {"TechnicalDocumentReference", 11},
    {"TechnicalEvaluationCriterion", 106},
    {"TelecommunicationsService", 204},
    {"TelecommunicationsSupply", 205},
    {"TelecommunicationsSupplyLine", 206},
    {"Temperature", 17},
    {"TemplateDocumentReference", 11},
    {"TenderDocumentReference", 11},
    {"TenderEvaluationParty", 13},
    {"TenderLine", 198},
    {"TenderPreparation", 207},
    {"TenderRecipientParty", 13},
    {"TenderRequirement", 97},
    {"TenderResult", 208},
    {"TenderSubmissionDeadlinePeriod", 7},
    {"TenderValidityPeriod", 7},
    {"TenderedProject", 34},
    {"TendererParty", 13},
    {"TendererPartyQualification", 209},
    {"TendererQualificationDocumentReference", 11},
    {"TendererQualificationRequest", 210},
    {"TendererRequirement", 194},
    {"TenderingProcess", 211},
    {"TenderingTerms", 212},
    {"TerminalOperatorParty", 13},
    {"TimeDuty", 45},
    {"ToLocation", 6},
    {"TotalCapacityDimension", 62},
    {"TradeFinancing", 213},
    {"TradingTerms", 126},
    {"TransactionConditions", 214},
    {"TransitCountry", 81},
    {"TransitPeriod", 7},
    {"TransportAdvisorParty", 13},
    {"TransportContract", 73},
    {"TransportEquipment", 31},
    {"TransportEquipmentSeal", 215},
    {"TransportEvent", 0},
    {"TransportExecutionPlanDocumentReference", 11},
    {"TransportExecutionPlanRequestDocumentReference", 11},
    {"TransportExecutionTerms", 216},
    {"TransportHandlingUnit", 158},
    {"TransportMeans", 30},
    {"TransportProgressStatusRequestDocumentReference", 11},
    {"TransportSchedule", 217},
    {"TransportServiceDescriptionDocumentReference", 11},
    {"TransportServiceDescriptionRequestDocumentReference", 11},
    {"TransportServiceProviderParty", 13},
    {"TransportServiceProviderResponseDeadlinePeriod", 7},
    {"TransportServiceProviderResponseRequiredPeriod", 7},
    {"TransportUserParty", 13},
    {"TransportUserResponseRequiredPeriod", 7},
    {"TransportationSegment", 218},
    {"TransportationService", 18},
    {"TransportationStatusRequestDocumentReference", 11},
    {"TransshipPortLocation", 6},
    {"UnloadingLocation", 6},
    {"UnloadingPortLocation", 6},
    {"UnstructuredPrice", 219},
    {"UnsupportedCommodityClassification", 10},
    {"UnsupportedTransportEquipment", 31},
    {"UpdatedDeliveryTransportEvent", 0},
    {"UpdatedPickupTransportEvent", 0},
    {"UsabilityPeriod", 7},
    {"UtilityConsumptionPoint", 69},
    {"UtilityCustomerParty", 13},
    {"UtilityItem", 220},
    {"UtilityMeter", 149},
    {"UtilitySupplierParty", 13},
    {"ValidityPeriod", 7},
    {"WarehousingTransportEvent", 0},
    {"WarrantyParty", 13},
    {"WarrantyValidityPeriod", 7},
    {"WebSiteAccess", 221},
    {"WinningParty", 222},
    {"WithholdingTaxTotal", 203},
    {"WitnessParty", 13},
    {"WorkOrderDocumentReference", 11},
    {"WorkPhaseReference", 223},
};

// Gives a caller the whole name table in two parts, the first entry as the return value and the
// number of entries through ACount. Both are needed, since the table has no end marker and a loop
// must stop at ACount - 1. The index found in an entry is then passed to ChildList to get the
// order of that element's children. The two root orders are not reachable this way and have to be
// taken from InvoiceRoot or CreditNoteRoot.
const TAggregate *AggregateTables(int &ACount) {
  // The count is worked out from the array itself, so it follows when entries are added or removed
  // and there is no number to keep in step. This works only where Aggregates is visible as an
  // array: applied to the returned pointer, sizeof would give the size of a pointer, which is why
  // the count is handed out from here. The cast turns the unsigned size_t result into the int that
  // ACount refers to.
  ACount = int(sizeof(Aggregates) / sizeof(Aggregates[0]));
  // The array turns into a pointer to its first entry, and no copy is made. The table has static
  // storage, so the pointer stays valid for the whole run and the caller must not free it; the
  // const keeps callers from changing entries that everyone shares.
  return Aggregates;
}

// Returns the child names as one comma-separated string in schema order, which the caller has to
// split; ChildList(203), for instance, gives "TaxAmount,TaxSubtotal". The index is not checked:
// the lists run from 0 to 223, and a negative value or 224 would read outside the array. Pass only
// an index taken from an entry of Aggregates, and deal with a name that has no entry before
// calling, as there is no value here that means "not found". The string is a literal, so it is
// neither freed nor modified.
const char *ChildList(int AIndex) { return Lists[AIndex]; }

} // namespace DkUBLSiralama
