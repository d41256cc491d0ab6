-- Grid layout of the goods list ("goods"), also offered by the list's search column chooser.
-- The rarely used columns start hidden (the column chooser shows them). Prices are money columns:
-- hidden from users without the money right.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'goodscode', '货品编码', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'goodsname', '货品名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'goodsunit', '规格型号', 1, 2, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'goodstype', '货品类别', 1, 4, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'goodscategory', '货品类型', 1, 5, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'barcode', '货品条码', 1, 6, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'py', '拼音简码', 1, 7, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'inprice', '参考进价', 1, 8, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'outprice', '参考售价', 1, 9, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'depotup', '库存上限', 1, 10, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'depotdown', '库存下限', 1, 11, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'memo', '备注', 1, 12, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'bigunits', '大单位', 0, 13, 60, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'conversion', '换算率', 0, 14, 60, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'inpricelimit', '进价上限', 0, 15, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'outpricelimit', '销售下限', 0, 16, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'price1', '参考价一', 0, 17, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'price2', '参考价二', 0, 18, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'typecode', '类别编码', 0, 19, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'maker', '创建人', 0, 20, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('goods', 'editor', '修改人', 0, 21, 70, 0, 0, 1, 0);
