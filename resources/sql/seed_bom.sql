-- Grid layouts of the bill of materials window: the products ("bom", also offered by its search
-- column chooser) and the materials of the current product ("bomdetail"; the quantity is per one
-- unit of product).

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'goodscode', '产品编码', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'goodsname', '产品名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'goodsunit', '规格型号', 1, 2, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'goodstype', '货品类别', 1, 4, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'goodscategory', '货品类型', 1, 5, 70, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'py', '拼音简码', 1, 6, 80, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'barcode', '货品条码', 0, 7, 110, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bom', 'memo', '备注', 1, 8, 160, 0, 0, 1, 0);

insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'goodscode', '原材料编码', 1, 0, 100, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'goodsname', '原材料名称', 1, 1, 160, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'goodsunit', '规格型号', 1, 2, 120, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'number', '数量', 1, 4, 80, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bomdetail', 'depotname', '所在仓库', 1, 5, 100, 0, 0, 1, 0);
