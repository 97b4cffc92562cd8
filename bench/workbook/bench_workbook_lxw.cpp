// The libxlsxwriter side of the workbook benchmark, a program of its own: libxlsxwriter
// carries its own copy of minizip, whose symbols clash with QuaZip's in one process.
//
// usage: bench_workbook_lxw CASE CONSTANT(0|1) ROWS PATH

#include "benchdata.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

void writeLibxlsxwriter(Case c, qint64 rows, const char *path, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path, &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, caseName(c));
    lxw_format *formats[5];
    lxw_format *dates[5];
    for (int i = 0; i < 5; ++i) {
        for (lxw_format **f : {&formats[i], &dates[i]}) {
            *f = workbook_add_format(book);
            format_set_font_name(*f, "Calibri");
            format_set_font_size(*f, i == 1 ? 12 : 11);
            format_set_align(*f, i == 1 ? LXW_ALIGN_CENTER : i == 4 ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
            format_set_align(*f, i == 0 ? LXW_ALIGN_VERTICAL_BOTTOM : LXW_ALIGN_VERTICAL_TOP);
            if (i == 1) {
                format_set_bold(*f);
                format_set_font_color(*f, 0xFFFFFF);
                format_set_bg_color(*f, 0x687FA4);
                format_set_text_wrap(*f);
            }
            if (i == 3) {
                format_set_bg_color(*f, 0xEEF2F8);
                format_set_top(*f, LXW_BORDER_THIN);
            }
            if (i == 4) {
                format_set_italic(*f);
                format_set_font_color(*f, 0x203040);
            }
        }
        format_set_num_format(dates[i], "yyyy-mm-dd");
    }
    const int cols = columnsOf(c);
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_set_column(sheet, 0, lxw_col_t(cols - 1), 18, nullptr);
    for (int col = 0; col < cols; ++col)
        worksheet_write_string(sheet, 0, lxw_col_t(col), headerText(col).constData(), formats[1]);
    for (qint64 row = 1; row <= rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const Cell cell = cellAt(c, row, col);
            switch (cell.kind) {
            case Cell::Number: worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(col), cell.number, formats[cell.style]); break;
            case Cell::Text: worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(col), cell.text.constData(), formats[cell.style]); break;
            case Cell::Date: {
                lxw_datetime d{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, lxw_row_t(row), lxw_col_t(col), &d, dates[cell.style]);
                break;
            }
            }
        }
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        std::fprintf(stderr, "libxlsxwriter: %s\n", lxw_strerror(error));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_workbook_lxw CASE CONSTANT ROWS PATH\n");
        return 2;
    }
    writeLibxlsxwriter(Case(std::atoi(argv[1])), std::atoll(argv[3]), argv[4], std::atoi(argv[2]) != 0);
    return 0;
}
