-- Grid layouts of the stock list ("depotnumber") and the stock alarm ("depotwarn"). Quantities and
-- amounts are summed in the footer; costs and amounts are money columns.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'goodscode', '货品编号', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'goodsname', '货品名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'goodsunit', '规格型号', 1, 2, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'outprice', '销售价', 1, 4, 80, 0, 2, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'avgprice', '成本均价', 1, 5, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'depotnum', '库存数量', 1, 6, 80, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'depotmon', '库存金额', 1, 7, 100, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'stockprice', '进货价', 1, 8, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'saleqty', '销售数量', 1, 9, 80, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotnumber', 'salemon', '销售金额', 1, 10, 100, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'goodscode', '货品编号', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'goodsname', '货品名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'goodsunit', '规格型号', 1, 2, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'tnum', '库存数量', 1, 4, 80, 1, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'depotup', '库存上限', 1, 5, 80, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('depotwarn', 'depotdown', '库存下限', 1, 6, 80, 0, 1, 1, 0);
