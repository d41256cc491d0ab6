-- Rows every new database carries: program settings, company, rights catalogue, bill kinds,
-- the import mappings, the fixed grid layouts and the administrator.
-- Plain inserts only: the same text runs on SQLite and PostgreSQL.

-- Program-wide options (one row).
insert into tSoftInfo (softname, version, dbversion, dotprice, dotnumber, dotmoney, goodscodecheck, goodscode,
  custcodecheck, custcode, defaultmeterialdepot, defaultdepot, defaultdepart, defaultsupply, defaultcust,
  fuchuku, memoryprice, bigunit)
values ('简易进销存管理系统', 'V1.0', '1.0', 2, 2, 2, 0, 'HP', 0, 'WL', '', '', '', '', '', 0, 1, 0);

-- Company printed on bills (one row, filled in by the user at first start).
insert into tCompany (company, contact, address, zip, fax, tel, email) values ('', '', '', '', '', '', '');

-- Rights catalogue. Two-character codes are groups (no action); four-character codes are rights,
-- each naming the main-window action it enables. A user's rights text is matched by substring,
-- so no action name below may occur inside another one.
insert into tAuthority (code, "name", authority) values ('01', '系统管理', '');
insert into tAuthority (code, "name", authority) values ('0101', '操作员管理', 'SetUser');
insert into tAuthority (code, "name", authority) values ('0102', '系统设置', 'SetOption');
insert into tAuthority (code, "name", authority) values ('0103', '配置单据', 'SetBillType');
insert into tAuthority (code, "name", authority) values ('0104', '单据打印设计', 'DesignBill');
insert into tAuthority (code, "name", authority) values ('0105', '货品资料导入', 'ExcelToDBGoods');
insert into tAuthority (code, "name", authority) values ('0106', '货品期初导入', 'ExcelToDBStart');
insert into tAuthority (code, "name", authority) values ('0107', '往来单位资料导入', 'ExcelToDBCust');
insert into tAuthority (code, "name", authority) values ('0108', '压缩修复数据库', 'CompactDB');
insert into tAuthority (code, "name", authority) values ('0109', '数据初始化', 'ClearData');
insert into tAuthority (code, "name", authority) values ('0110', '数据备份', 'Backup');
insert into tAuthority (code, "name", authority) values ('0111', '数据还原', 'Restore');
insert into tAuthority (code, "name", authority) values ('0112', '库存修复', 'SCheckDepot');
insert into tAuthority (code, "name", authority) values ('02', '基础资料', '');
insert into tAuthority (code, "name", authority) values ('0201', '部门管理', 'SetDepartment');
insert into tAuthority (code, "name", authority) values ('0202', '仓库管理', 'SetDepot');
insert into tAuthority (code, "name", authority) values ('0203', '员工管理', 'SetEmployee');
insert into tAuthority (code, "name", authority) values ('0204', '计量单位管理', 'SetUnits');
insert into tAuthority (code, "name", authority) values ('0205', '支付方式管理', 'SetCashType');
insert into tAuthority (code, "name", authority) values ('0206', '账户管理', 'SetAccount');
insert into tAuthority (code, "name", authority) values ('0207', '新增账户', 'AddAccount');
insert into tAuthority (code, "name", authority) values ('0208', '修改账户', 'EditAccount');
insert into tAuthority (code, "name", authority) values ('0209', '删除账户', 'DelAccount');
insert into tAuthority (code, "name", authority) values ('0210', '收入项目管理', 'SetIncome');
insert into tAuthority (code, "name", authority) values ('0211', '支出项目管理', 'SetExpend');
insert into tAuthority (code, "name", authority) values ('0212', '地区分类管理', 'SetZone');
insert into tAuthority (code, "name", authority) values ('0213', '货品管理', 'SetGoods');
insert into tAuthority (code, "name", authority) values ('0214', '新增货品', 'AddGoods');
insert into tAuthority (code, "name", authority) values ('0215', '修改货品', 'EditGoods');
insert into tAuthority (code, "name", authority) values ('0216', '删除货品', 'DelGoods');
insert into tAuthority (code, "name", authority) values ('0217', '货品分类', 'GoodsType');
insert into tAuthority (code, "name", authority) values ('0218', '往来单位', 'SetCust');
insert into tAuthority (code, "name", authority) values ('0219', '往来单位分类', 'CustType');
insert into tAuthority (code, "name", authority) values ('0220', '公司信息', 'SetCompany');
insert into tAuthority (code, "name", authority) values ('03', '采购单据', '');
insert into tAuthority (code, "name", authority) values ('0301', '新增采购订货单', 'AddStockOrder');
insert into tAuthority (code, "name", authority) values ('0302', '修改采购订货单', 'EditStockOrder');
insert into tAuthority (code, "name", authority) values ('0303', '删除采购订货单', 'DelStockOrder');
insert into tAuthority (code, "name", authority) values ('0304', '新增采购入库单', 'AddStockBill');
insert into tAuthority (code, "name", authority) values ('0305', '修改采购入库单', 'EditStockBill');
insert into tAuthority (code, "name", authority) values ('0306', '删除采购入库单', 'DelStockBill');
insert into tAuthority (code, "name", authority) values ('0307', '新增采购退货单', 'AddStockBack');
insert into tAuthority (code, "name", authority) values ('0308', '修改采购退货单', 'EditStockBack');
insert into tAuthority (code, "name", authority) values ('0309', '删除采购退货单', 'DelStockBack');
insert into tAuthority (code, "name", authority) values ('0310', '采购单据审核', 'CheckBillStock');
insert into tAuthority (code, "name", authority) values ('0311', '采购单据反审', 'UnCheckStock');
insert into tAuthority (code, "name", authority) values ('04', '销售单据', '');
insert into tAuthority (code, "name", authority) values ('0401', '新增销售订货单', 'AddSaleOrder');
insert into tAuthority (code, "name", authority) values ('0402', '修改销售订货单', 'EditSaleOrder');
insert into tAuthority (code, "name", authority) values ('0403', '删除销售订货单', 'DelSaleOrder');
insert into tAuthority (code, "name", authority) values ('0404', '新增销售出库单', 'AddSaleBill');
insert into tAuthority (code, "name", authority) values ('0405', '修改销售出库单', 'EditSaleBill');
insert into tAuthority (code, "name", authority) values ('0406', '删除销售出库单', 'DelSaleBill');
insert into tAuthority (code, "name", authority) values ('0407', '新增销售退货单', 'AddSaleBack');
insert into tAuthority (code, "name", authority) values ('0408', '修改销售退货单', 'EditSaleBack');
insert into tAuthority (code, "name", authority) values ('0409', '删除销售退货单', 'DelSaleBack');
insert into tAuthority (code, "name", authority) values ('0410', '销售单据审核', 'CheckBillSale');
insert into tAuthority (code, "name", authority) values ('0411', '销售单据反审', 'UnCheckSale');
insert into tAuthority (code, "name", authority) values ('05', '库存单据', '');
insert into tAuthority (code, "name", authority) values ('0501', '新增部门领料单', 'AddLingliao');
insert into tAuthority (code, "name", authority) values ('0502', '修改部门领料单', 'EditLingliao');
insert into tAuthority (code, "name", authority) values ('0503', '删除部门领料单', 'DelLingliao');
insert into tAuthority (code, "name", authority) values ('0504', '新增部门退料单', 'AddTuiliao');
insert into tAuthority (code, "name", authority) values ('0505', '修改部门退料单', 'EditTuiliao');
insert into tAuthority (code, "name", authority) values ('0506', '删除部门退料单', 'DelTuiliao');
insert into tAuthority (code, "name", authority) values ('0507', '新增其他入库单', 'AddInBill');
insert into tAuthority (code, "name", authority) values ('0508', '修改其他入库单', 'EditInBill');
insert into tAuthority (code, "name", authority) values ('0509', '删除其他入库单', 'DelInBill');
insert into tAuthority (code, "name", authority) values ('0510', '新增其他出库单', 'AddOutBill');
insert into tAuthority (code, "name", authority) values ('0511', '修改其他出库单', 'EditOutBill');
insert into tAuthority (code, "name", authority) values ('0512', '删除其他出库单', 'DelOutBill');
insert into tAuthority (code, "name", authority) values ('0513', '新增库存盘点单', 'AddPandian');
insert into tAuthority (code, "name", authority) values ('0514', '修改库存盘点单', 'EditPandian');
insert into tAuthority (code, "name", authority) values ('0515', '删除库存盘点单', 'DelPandian');
insert into tAuthority (code, "name", authority) values ('0516', '新增仓库调拨单', 'AddDiaobo');
insert into tAuthority (code, "name", authority) values ('0517', '修改仓库调拨单', 'EditDiaobo');
insert into tAuthority (code, "name", authority) values ('0518', '删除仓库调拨单', 'DelDiaobo');
insert into tAuthority (code, "name", authority) values ('0519', '库存单据审核', 'CheckBillDepot');
insert into tAuthority (code, "name", authority) values ('0520', '库存单据反审', 'UnCheckDepot');
insert into tAuthority (code, "name", authority) values ('0521', '调整库存成本价', 'ChangeDepotPrice');
insert into tAuthority (code, "name", authority) values ('06', '生产单据', '');
insert into tAuthority (code, "name", authority) values ('0601', '新增生产加工单', 'AddProductBill');
insert into tAuthority (code, "name", authority) values ('0602', '修改生产加工单', 'EditProductBill');
insert into tAuthority (code, "name", authority) values ('0603', '删除生产加工单', 'DelProductBill');
insert into tAuthority (code, "name", authority) values ('0604', '生产单据审核', 'CheckBillProduct');
insert into tAuthority (code, "name", authority) values ('0605', '生产单据反审', 'UnCheckProduct');
insert into tAuthority (code, "name", authority) values ('0606', '拆分单据审核', 'CheckBillSplit');
insert into tAuthority (code, "name", authority) values ('0607', '拆分单据反审', 'UnCheckSplit');
insert into tAuthority (code, "name", authority) values ('0608', '产品配料', 'BOM');
insert into tAuthority (code, "name", authority) values ('07', '报表中心', '');
insert into tAuthority (code, "name", authority) values ('0701', '采购订单报表', 'ROrderBillStock');
insert into tAuthority (code, "name", authority) values ('0702', '采购报表', 'RBillStock');
insert into tAuthority (code, "name", authority) values ('0703', '供应商商品汇总', 'RSupGoodCount');
insert into tAuthority (code, "name", authority) values ('0704', '经办人采购汇总', 'RUserStore');
insert into tAuthority (code, "name", authority) values ('0705', '销售订单报表', 'ROrderBillSale');
insert into tAuthority (code, "name", authority) values ('0706', '销售报表', 'RBillSale');
insert into tAuthority (code, "name", authority) values ('0707', '客户商品汇总', 'RCustGoodCount');
insert into tAuthority (code, "name", authority) values ('0708', '经办人销售汇总', 'RUserSale');
insert into tAuthority (code, "name", authority) values ('0709', '部门报表', 'RBillLingliao');
insert into tAuthority (code, "name", authority) values ('0710', '生产加工报表', 'RProduct');
insert into tAuthority (code, "name", authority) values ('0711', '进销存报表', 'RJXC');
insert into tAuthority (code, "name", authority) values ('0712', '销售排行', 'RSaleTop');
insert into tAuthority (code, "name", authority) values ('0713', '营业分析', 'RGain');
insert into tAuthority (code, "name", authority) values ('0714', '单据查询', 'AllBill');
insert into tAuthority (code, "name", authority) values ('08', '库存查询', '');
insert into tAuthority (code, "name", authority) values ('0801', '库存报表', 'RDepot');
insert into tAuthority (code, "name", authority) values ('0802', '库存报警', 'RWarn');
insert into tAuthority (code, "name", authority) values ('0803', '货品期初报表', 'RGoodStart');
insert into tAuthority (code, "name", authority) values ('0804', '商品变动情况', 'actRGoods');
insert into tAuthority (code, "name", authority) values ('09', '财务管理', '');
insert into tAuthority (code, "name", authority) values ('0901', '新增收款单', 'AddSKBill');
insert into tAuthority (code, "name", authority) values ('0902', '修改收款单', 'EditSKBill');
insert into tAuthority (code, "name", authority) values ('0903', '删除收款单', 'DelSKBill');
insert into tAuthority (code, "name", authority) values ('0904', '新增付款单', 'AddFKBill');
insert into tAuthority (code, "name", authority) values ('0905', '修改付款单', 'EditFKBill');
insert into tAuthority (code, "name", authority) values ('0906', '删除付款单', 'DelFKBill');
insert into tAuthority (code, "name", authority) values ('0907', '应收应付调整', 'RCost');
insert into tAuthority (code, "name", authority) values ('0908', '新增应收应付', 'AddCost');
insert into tAuthority (code, "name", authority) values ('0909', '修改应收应付', 'EditCost');
insert into tAuthority (code, "name", authority) values ('0910', '删除应收应付', 'DelCost');
insert into tAuthority (code, "name", authority) values ('0911', '新增收票单', 'AddInvoiceSP');
insert into tAuthority (code, "name", authority) values ('0912', '修改收票单', 'EditInvoiceSP');
insert into tAuthority (code, "name", authority) values ('0913', '删除收票单', 'DelInvoiceSP');
insert into tAuthority (code, "name", authority) values ('0914', '新增开票单', 'AddInvoiceKP');
insert into tAuthority (code, "name", authority) values ('0915', '修改开票单', 'EditInvoiceKP');
insert into tAuthority (code, "name", authority) values ('0916', '删除开票单', 'DelInvoiceKP');
insert into tAuthority (code, "name", authority) values ('0917', '其他收入支出', 'SetOtherCash');
insert into tAuthority (code, "name", authority) values ('10', '财务报表', '');
insert into tAuthority (code, "name", authority) values ('1001', '发票查询', 'RInvoice');
insert into tAuthority (code, "name", authority) values ('1002', '往来单位收票汇总', 'RCustInvoiceCountSP');
insert into tAuthority (code, "name", authority) values ('1003', '往来单位开票汇总', 'RCustInvoiceCountKP');
insert into tAuthority (code, "name", authority) values ('1004', '往来账务查询', 'RCash');
insert into tAuthority (code, "name", authority) values ('1005', '往来单位应付款', 'RCustCashCountFK');
insert into tAuthority (code, "name", authority) values ('1006', '往来单位应收款', 'RCustCashCountSK');
insert into tAuthority (code, "name", authority) values ('1007', '账户报表', 'RAccount');
insert into tAuthority (code, "name", authority) values ('11', '其他权限', '');
insert into tAuthority (code, "name", authority) values ('1101', '查看金额', 'ShowMoney');

-- Bill kinds. Prefixes are distinct from each other and from those of the money documents
-- (SK, FK, CC, SP, KP, SR, ZC, TJ). A stock count has sign 1: its lines carry the difference
-- found, positive for a surplus and negative for a shortage.
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('采购订单', '采购订货单', 'CD', 0, '供 应 商:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 0, 'inprice', 'StockOrder', 'CheckBillStock', 'UnCheckStock');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('采购入库', '采购入库单', 'CG', 1, '供 应 商:', 'tCustom', 'custname', '', 'SelectCust', '采购订单', '''原材料'',''半成品'',''成品''', 0, 'inprice', 'StockBill', 'CheckBillStock', 'UnCheckStock');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('采购退货', '采购退货单', 'CT', -1, '供 应 商:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 1, 'inprice', 'StockBack', 'CheckBillStock', 'UnCheckStock');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('销售订单', '销售订货单', 'XD', 0, '客    户:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 0, 'outprice', 'SaleOrder', 'CheckBillSale', 'UnCheckSale');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('销售出库', '销售出库单', 'XS', -1, '客    户:', 'tCustom', 'custname', '', 'SelectCust', '销售订单', '''原材料'',''半成品'',''成品''', 1, 'outprice', 'SaleBill', 'CheckBillSale', 'UnCheckSale');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('销售退货', '销售退货单', 'XT', 1, '客    户:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 0, 'outprice', 'SaleBack', 'CheckBillSale', 'UnCheckSale');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('部门领料', '部门领料单', 'LL', -1, '领料部门:', 'tType', 'name', 'department', 'SelectDepart', '', '''原材料'',''半成品'',''成品''', 1, 'avgprice', 'Lingliao', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('部门退料', '部门退料单', 'TL', 1, '退料部门:', 'tType', 'name', 'department', 'SelectDepart', '', '''原材料'',''半成品'',''成品''', 0, 'avgprice', 'Tuiliao', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('其他入库', '其他入库单', 'QR', 1, '往来单位:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 0, 'inprice', 'InBill', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('其他出库', '其他出库单', 'QC', -1, '往来单位:', 'tCustom', 'custname', '', 'SelectCust', '', '''原材料'',''半成品'',''成品''', 1, 'avgprice', 'OutBill', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('库存盘点', '库存盘点单', 'PD', 1, '', '', '', '', '', '', '''原材料'',''半成品'',''成品''', 0, 'avgprice', 'Pandian', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('仓库调拨', '仓库调拨单', 'DB', -1, '调入仓库:', 'tType', 'name', 'depot', 'SelectDepot', '', '''原材料'',''半成品'',''成品''', 1, 'avgprice', 'Diaobo', 'CheckBillDepot', 'UnCheckDepot');
insert into tBillType ("name", caption, logo, "sign", custname, custtable, custfield, custtype, selectcust,
  relationbilltype, showcategory, showdepot, defaultprice, actionname, checkaction, uncheckaction)
values ('生产加工', '生产加工单', 'SC', 1, '', '', '', '', '', '', '''半成品'',''成品''', 0, 'avgprice', 'ProductBill', 'CheckBillProduct', 'UnCheckProduct');

-- Spreadsheet import mappings: title offered for auto-matching, target column, required.
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品编码', 'goodscode', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品名称', 'goodsname', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '规格型号', 'goodsunit', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品条码', 'barcode', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品单位', 'units', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '大单位', 'bigunits', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '换算率', 'conversion', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '拼音简码', 'py', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品类别', 'goodstype', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '类别编码', 'typecode', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '货品类型', 'goodscategory', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '库存上限', 'depotup', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '库存下限', 'depotdown', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '参考进价', 'inprice', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '参考售价', 'outprice', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '进价上限', 'inpricelimit', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '销售下限', 'outpricelimit', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '参考价一', 'price1', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '参考价二', 'price2', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TGoods', '备注', 'memo', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '单位编码', 'custcode', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '单位名称', 'custname', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '所在地区', 'zone', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '拼音简码', 'py', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '单位类别', 'custtype', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '类别编码', 'typecode', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '邮政编码', 'zip', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '法人代表', 'fr', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '办公电话', 'tel', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '移动电话', 'mobile', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '传真', 'fax', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '联系人', 'contact', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '网址', 'website', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '电子信箱', 'email', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '通讯地址', 'address', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '发货地址', 'carriageaddress', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '开户名称', 'accountname', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '企业代码', 'companycode', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '开户银行', 'bankname', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '银行账号', 'account', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '纳税号', 'taxcode', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '期初应收款', 'startmoneys', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '期初应付款', 'startmoneyf', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TCustom', '备注', 'memo', '', '0');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TStart', '货品编码', 'goodscode', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TStart', '仓库', 'depotname', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TStart', '数量', 'qty', '', '1');
insert into tImport (tablename, fieldname, s_field, f_field, need) values ('TStart', '单价', 'price', '', '0');

-- Grid layouts the program needs before any window has stored its own: the user list and the
-- bill lines (the four multi-unit columns are switched by the two-units option at start).
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('user', 'username', '用户名', 1, 0, 120, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('user', 'status', '状态', 0, 1, 80, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('user', 'type', '类型', 0, 2, 80, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('user', 'team', '班组', 0, 3, 80, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('user', 'memo', '备注', 1, 4, 200, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'goodscode', '货品编码', 1, 0, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'goodsname', '货品名称', 1, 1, 140, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'goodsunit', '规格型号', 1, 2, 90, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'units', '单位', 1, 3, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'bigunits', '大单位', 0, 4, 50, 0, 0, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'conversion', '转换率', 0, 5, 60, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'bignumber', '大数量', 0, 6, 60, 1, 1, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'smallnumber', '小数量', 0, 7, 60, 1, 1, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'number', '数量', 1, 8, 70, 1, 1, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'price', '单价', 1, 9, 80, 0, 2, 0, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'discount', '折扣', 1, 10, 50, 0, 0, 0, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'money', '金额', 1, 11, 90, 1, 3, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'inprice', '成本价', 0, 12, 80, 0, 2, 1, 1);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'depotnum', '库存数量', 1, 13, 70, 0, 1, 1, 0);
insert into tFieldShow (tablename, field, "name", "show", showid, width, sumfield, dotsize, "readonly", showmoney)
values ('bill', 'detailnote', '备注', 1, 14, 150, 0, 0, 0, 0);

-- The administrator: empty password (kept as the empty text) and every right of the catalogue,
-- since the rights test treats admin like every other user.
insert into tUser (username, "password", status, authority, "type", "memo", team)
values ('admin', '', '', '|SetUser|SetOption|SetBillType|DesignBill|ExcelToDBGoods|ExcelToDBStart|ExcelToDBCust|CompactDB|ClearData|Backup|Restore|SCheckDepot|SetDepartment|SetDepot|SetEmployee|SetUnits|SetCashType|SetAccount|AddAccount|EditAccount|DelAccount|SetIncome|SetExpend|SetZone|SetGoods|AddGoods|EditGoods|DelGoods|GoodsType|SetCust|CustType|SetCompany|AddStockOrder|EditStockOrder|DelStockOrder|AddStockBill|EditStockBill|DelStockBill|AddStockBack|EditStockBack|DelStockBack|CheckBillStock|UnCheckStock|AddSaleOrder|EditSaleOrder|DelSaleOrder|AddSaleBill|EditSaleBill|DelSaleBill|AddSaleBack|EditSaleBack|DelSaleBack|CheckBillSale|UnCheckSale|AddLingliao|EditLingliao|DelLingliao|AddTuiliao|EditTuiliao|DelTuiliao|AddInBill|EditInBill|DelInBill|AddOutBill|EditOutBill|DelOutBill|AddPandian|EditPandian|DelPandian|AddDiaobo|EditDiaobo|DelDiaobo|CheckBillDepot|UnCheckDepot|ChangeDepotPrice|AddProductBill|EditProductBill|DelProductBill|CheckBillProduct|UnCheckProduct|CheckBillSplit|UnCheckSplit|BOM|ROrderBillStock|RBillStock|RSupGoodCount|RUserStore|ROrderBillSale|RBillSale|RCustGoodCount|RUserSale|RBillLingliao|RProduct|RJXC|RSaleTop|RGain|AllBill|RDepot|RWarn|RGoodStart|actRGoods|AddSKBill|EditSKBill|DelSKBill|AddFKBill|EditFKBill|DelFKBill|RCost|AddCost|EditCost|DelCost|AddInvoiceSP|EditInvoiceSP|DelInvoiceSP|AddInvoiceKP|EditInvoiceKP|DelInvoiceKP|SetOtherCash|RInvoice|RCustInvoiceCountSP|RCustInvoiceCountKP|RCash|RCustCashCountFK|RCustCashCountSK|RAccount|ShowMoney', '', '系统管理员', '');
