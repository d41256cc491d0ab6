#!/usr/bin/env python3
# Writes goods.xls, the binary workbook the import tests read. Run with the Debian package
# python3-xlwt installed: /usr/bin/python3 make_goods_xls.py
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
goods = book.add_sheet("货品")
for col, title in enumerate(["货品编码", "货品名称", "参考进价", "备注", "上架日期"]):
    goods.write(0, col, title)
rows = [("X001", "螺丝刀", 12.5, "", datetime.date(2024, 3, 1)),
        ("X002", "扳手", 30, "五金", datetime.date(2024, 3, 2)),
        ("X003", "钳子", 8.25, "", datetime.date(2024, 3, 3))]
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for r, (code, name, price, memo, day) in enumerate(rows, start=1):
    goods.write(r, 0, code)
    goods.write(r, 1, name)
    goods.write(r, 2, price)
    if memo:
        goods.write(r, 3, memo)
    goods.write(r, 4, day, date_style)
other = book.add_sheet("Sheet2")
other.write(0, 0, "单位编码")
other.write(0, 1, "单位名称")
book.save("goods.xls")
