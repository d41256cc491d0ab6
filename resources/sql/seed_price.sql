-- Grid layout of the stock cost adjustment window ("价格调整"): the goods with the stock quantity
-- and the cost of the depot, the new cost and a line remark. Only the new cost and the remark can
-- be edited; the costs are money columns, hidden from users without the money right.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'goodscode', '货品编码', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'goodsname', '货品名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'goodsunit', '规格型号', 1, 2, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'depotqty', '库存数量', 1, 4, 80, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'oldprice', '原成本价', 1, 5, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'newprice', '新成本价', 1, 6, 80, 0, 2, 0, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('价格调整', 'detailnote', '备注', 1, 7, 160, 0, 0, 0, 0);
