-- Grid layouts of production: the materials of a product in the quantity dialog ("BOMdetail1")
-- and in the material list of a product line ("productdetail"): quantity per product, what the
-- quantity made needs, the stock and cost of the material's depot and the amount. Costs are money
-- columns, hidden from users without the money right.

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'goodscode', '货品编码', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'goodsname', '货品名称', 1, 1, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'goodsunit', '规格型号', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'depotname', '所在仓库', 1, 4, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'number', '单位用量', 1, 5, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'neednum', '需要数量', 1, 6, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'depotnum', '库存数量', 1, 7, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'price', '成本价', 1, 8, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('BOMdetail1', 'money', '金额', 1, 9, 90, 1, 3, 1, 1);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'goodscode', '货品编码', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'goodsname', '货品名称', 1, 1, 130, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'goodsunit', '规格型号', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'depotname', '所在仓库', 1, 4, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'number', '单位用量', 1, 5, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'neednum', '需要数量', 1, 6, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'depotnum', '库存数量', 1, 7, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'price', '成本价', 1, 8, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('productdetail', 'money', '金额', 1, 9, 90, 1, 3, 1, 1);
