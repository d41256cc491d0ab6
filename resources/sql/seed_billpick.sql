-- Grid layouts of the goods picker ("selectgoods": goods with the stock and cost of the bill's
-- depot, those first) and of the open lines of an order in the order import ("choosebilldetail").
-- Prices are money columns: hidden from users without the money right; the rarely used columns
-- start hidden (the column chooser shows them).

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'goodscode', '货品编码', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'goodsname', '货品名称', 1, 1, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'goodsunit', '规格型号', 1, 2, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'units', '单位', 1, 3, 45, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'depotnum', '库存数量', 1, 4, 75, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'avgprice', '成本价', 1, 5, 75, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'inprice', '参考进价', 1, 6, 75, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'outprice', '参考售价', 1, 7, 75, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'goodscategory', '货品类型', 1, 8, 65, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'barcode', '货品条码', 0, 9, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'py', '拼音简码', 0, 10, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'bigunits', '大单位', 0, 11, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('selectgoods', 'conversion', '转换率', 0, 12, 60, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'goodscode', '货品编码', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'goodsname', '货品名称', 1, 1, 150, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'goodsunit', '规格型号', 1, 2, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'bigunits', '大单位', 0, 4, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'conversion', '转换率', 0, 5, 60, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'price', '单价', 1, 6, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'discount', '折扣', 1, 7, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'tnum', '订货数量', 1, 8, 80, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'fnum', '已到数量', 1, 9, 80, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('choosebilldetail', 'wnum', '未到数量', 1, 10, 80, 1, 1, 1, 0);
