#pragma once

// The benchmark's data: the same cells for every writer, generated from row and column.

#include <QByteArray>
#include <QDate>

namespace bench {

enum class Case { Typical, Numbers, Strings };
inline const char *caseName(Case c)
{
    switch (c) {
    case Case::Typical: return "typical";
    case Case::Numbers: return "numbers";
    case Case::Strings: return "strings";
    }
    return "";
}

inline int columnsOf(Case c)
{
    return c == Case::Typical ? 20 : c == Case::Numbers ? 10 : 8;
}

// ---- the data, the same for every writer -------------------------------------------

inline const char *const sites[] = {
    "Zürich Universitätsspital", "Malmö <Nord>", "São Paulo & Região", "Kraków \"Centrum\"", "Łódź 'Klinika'",
    "Montréal Hôpital", "Göteborg", "Αθήνα Κέντρο", "東京 臨床", "Reykjavík", "Besançon", "Tromsø",
};
inline const char *const statuses[] = {"Entered", "Verified ✓", "Missing <n/a>", "Queried & open", "Signed"};

struct Cell
{
    enum Kind { Number, Date, Text } kind;
    QByteArray text; // number and text cells: their text; dates: YYYY-MM-DD
    double number = 0;
    QDate date;
    int style = 0;
};

inline QByteArray decimalText(qint64 whole, int hundredths)
{
    QByteArray t = QByteArray::number(whole);
    t += '.';
    t += char('0' + hundredths / 10);
    t += char('0' + hundredths % 10);
    return t;
}

inline Cell cellAt(Case c, qint64 row, int col) // row from 1, col from 0
{
    Cell cell;
    if (c == Case::Numbers) {
        const qint64 v = row * 7 + col * 13;
        cell.kind = Cell::Number;
        if (col % 2 == 0) {
            cell.text = QByteArray::number(v);
            cell.number = double(v);
        } else {
            const int h = int((row + col) % 100);
            cell.text = decimalText(v, h);
            cell.number = double(v) + h / 100.0;
        }
        cell.style = 2;
        return cell;
    }
    if (c == Case::Strings) {
        cell.kind = Cell::Text;
        cell.text = "Übersicht " + QByteArray::number(row) + "-" + QByteArray::number(col) + " <é&ü> \"q\"";
        cell.style = 2;
        return cell;
    }
    const int style = row % 2 ? 2 : 3;
    switch (col) {
    case 0:
        cell.kind = Cell::Number;
        cell.number = double(100000 + row);
        cell.text = QByteArray::number(100000 + row);
        cell.style = style;
        return cell;
    case 1:
        cell.kind = Cell::Date;
        cell.date = QDate(2015, 1, 1).addDays(row % 3650);
        cell.style = 4;
        return cell;
    case 2:
        cell.kind = Cell::Text;
        cell.text = sites[row % 12];
        cell.style = style;
        return cell;
    case 3:
        cell.kind = Cell::Text;
        cell.text = "Pt-" + QByteArray::number(row) + " «Müller» <b>&";
        cell.style = style;
        return cell;
    default:
        break;
    }
    switch (col % 4) {
    case 0: {
        const int h = int((row * col) % 100);
        cell.kind = Cell::Number;
        cell.text = decimalText(row % 1000 + col, h);
        cell.number = double(row % 1000 + col) + h / 100.0;
        break;
    }
    case 1:
        cell.kind = Cell::Number;
        cell.text = QByteArray::number((row * 31 + col) % 100000);
        cell.number = double((row * 31 + col) % 100000);
        break;
    case 2:
        cell.kind = Cell::Text;
        cell.text = statuses[(row + col) % 5];
        break;
    default:
        cell.kind = Cell::Date;
        cell.date = QDate(2020, 3, 1).addDays((row + col) % 1000);
        break;
    }
    cell.style = col == 19 ? 0 : style;
    return cell;
}

inline QByteArray headerText(int col)
{
    return "Column " + QByteArray::number(col + 1) + " «Wert»";
}

inline const char StyleSpec[] =
    "style default cell {font{color:000000;}Alignment{horizontal:left;vertical:bottom;wrap:false;}}\n"
    "style header {font{family:Calibri;size:12;color:FFFFFF;bold:true;italics:false;}fill{color:687FA4;}"
    "alignment{horizontal:center;vertical:top;wrap:true;}}\n"
    "style cell {font{family:Calibri;size:11;color:000000;bold:false;italics:false;}alignment{horizontal:left;vertical:top;wrap:false;}}\n"
    "style shade {font{family:Calibri;size:11;color:000000;bold:false;italics:false;}fill{color:EEF2F8;}"
    "alignment{horizontal:left;vertical:top;wrap:false;}border {top:true;}}\n"
    "style global {font{family:Calibri;size:11;color:203040;bold:false;italics:true;}alignment{horizontal:right;vertical:top;wrap:false;}}\n";

} // namespace bench
