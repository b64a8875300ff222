/*
 * Builds three small demo documents as in-memory strings: a one-page PDF invoice, a spreadsheet
 * packaged as an uncompressed zip through stored_zip, and a UBL invoice in XML. The PDF and the
 * XML both take their identifier from invoice_id, so the same number yields the same identifier in
 * both. Every amount and party is fixed text.
 */
#include "documents.hpp"

#include <cstdio>
#include <vector>

#include "zip_writer.hpp"

namespace demo {
namespace {

// The number is zero-padded to at least four digits after a fixed prefix, so 17 ends in "-0017".
// The 32-byte buffer fits any int, and snprintf truncates rather than overrunning.
std::string invoice_id(int number) {
    char id[32];
    std::snprintf(id, sizeof id, "2026-%04d", number);
    return id;
}

}  // namespace

std::string invoice_pdf(int number) {
    const std::string text = "BT /F1 18 Tf 72 770 Td (Varnelo invoice " + invoice_id(number) +
                             ") Tj 0 -28 Td /F1 12 Tf (Total EUR 1210.00 incl. 21% VAT) Tj ET\n";
    // Object numbers come from position, since entry i is written as object i+1. The references 2
    // 0 R, 3 0 R, 4 0 R and 5 0 R therefore depend on this order. /Length counts the text bytes
    // exactly, including the final newline.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is the byte position of the object's "N 0 obj" line, which the
        // cross-reference table needs.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table lists one entry per object plus the free entry for object 0. Each entry must be
    // exactly 20 bytes, which "%010zu 00000 n \n" gives: 10 digits, a space, 5 digits, a space, n,
    // a space and a newline.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\n";
    // startxref records the byte offset of the "xref" keyword, captured before the table was
    // appended.
    pdf += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string sales_ledger_xlsx() {
    constexpr const char* kRelationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // Cells use inline strings, so no shared-strings part is needed. The text is inserted without
    // escaping, so values must not contain XML special characters.
    auto cell = [](const char* ref, const std::string& text) {
        return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // Row 1 holds the headings and rows 2–3 hold one invoice each, with the total written as a
    // numeric value cell rather than a string.
    const std::string sheet =
        header +
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>"
        "<row r=\"1\">" +
        cell("A1", "Invoice") + cell("B1", "Customer") + cell("C1", "Total") +
        "</row>"
        "<row r=\"2\">" +
        cell("A2", "2026-0017") + cell("B2", "Brasserie De Koninck BV") +
        "<c r=\"C2\"><v>1210</v></c></row>"
        "<row r=\"3\">" +
        cell("A3", "2026-0018") + cell("B3", "Atelier Vermeulen") +
        "<c r=\"C3\"><v>847</v></c></row>"
        "</sheetData></worksheet>";
    // The content-types part gives the workbook and worksheet their roles. _rels/.rels points to
    // the workbook, and the workbook's rels part binds rId1, used by the sheet element, to
    // worksheets/sheet1.xml.
    return stored_zip({
        {"[Content_Types].xml",
         header + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
                  "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "</Types>"},
        {"_rels/.rels",
         header +
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" +
             kRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         header +
             "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"" +
             kRelationships +
             "\">"
             "<sheets><sheet name=\"Q4 2026\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         header +
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" +
             kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    });
}

std::string peppol_invoice_xml(int number) {
    const std::string id = invoice_id(number);
    // Only the identifier varies. The other fields are fixed, with a tax of 210.00 on 1000.00
    // giving the 1210.00 total.
    return R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
         xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
         xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0</cbc:CustomizationID>
  <cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>
  <cbc:ID>)xml" +
           id + R"xml(</cbc:ID>
  <cbc:IssueDate>2026-12-14</cbc:IssueDate>
  <cbc:DueDate>2027-01-13</cbc:DueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty><cac:Party>
    <cbc:EndpointID schemeID="0208">0123456749</cbc:EndpointID>
    <cac:PartyLegalEntity><cbc:RegistrationName>Demo Supplier BV</cbc:RegistrationName></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty><cac:Party>
    <cbc:EndpointID schemeID="0208">0987654321</cbc:EndpointID>
    <cac:PartyLegalEntity><cbc:RegistrationName>Brasserie De Koninck BV</cbc:RegistrationName></cac:PartyLegalEntity>
  </cac:Party></cac:AccountingCustomerParty>
  <cac:TaxTotal>
    <cbc:TaxAmount currencyID="EUR">210.00</cbc:TaxAmount>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:TaxExclusiveAmount currencyID="EUR">1000.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">1210.00</cbc:TaxInclusiveAmount>
    <cbc:PayableAmount currencyID="EUR">1210.00</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
</Invoice>
)xml";
}

}  // namespace demo
