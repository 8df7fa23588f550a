// The word arithmetic in the x87 format, for the native extended type's atan2, sin and cos: the
// same algorithms as in double words (WordArithmetic.h), with about 128 bits.
#include "extended/DoubleWord.h"

#if LDBL_MANT_DIG == 64

#include "FloatBits.h"
#include "WordArithmetic.h"

namespace twolink::doubleword {

// Written out once at 500 bits; tst_extended checks every entry against MPFR.
const TExtendedArcTangentTable ExtendedArcTangentTable { {
    { 0.0L, 0.0L },
    { 0xFFFEAAADDDD4B968p-71L, 0xC46A3F77CC15E8EDp-140L },
    { 0xFFFAAADDDB94D5BCp-70L, -0xC39D4DFF5044FDBFp-137L },
    { 0xBFF700C252E1AD7Ap-69L, -0xC4FE051AA56D7239p-135L },
    { 0xFFEAADDD4BB12542p-69L, 0xEF3AEEDBB518C427p-134L },
    { 0x9FEB2F8B4E4EC8B9p-68L, 0xC29C59186D397B0Cp-135L },
    { 0xBFDC0C2186D14FCFp-68L, 0x8838435877D5BB1Cp-134L },
    { 0xDFC6EF89CE221CECp-68L, 0xE5A6AC02C3AEB269p-138L },
    { 0xFFAADDB967EF4E37p-68L, -0xD361B48FC747CABBp-134L },
    { 0x8FC36DF8416AC6F7p-67L, -0xBB8EE65DF024F01Bp-132L },
    { 0x9FACF873E2ACEB59p-67L, -0xCC75E881EE326413p-132L },
    { 0xAF91927E96BD9315p-67L, 0xDA4401318DFAB39Dp-134L },
    { 0xBF70C13017887461p-67L, -0xD953030F660F9313p-132L },
    { 0xCF4A0A9E7EE78B46p-67L, 0xCB875A711F8151EAp-132L },
    { 0xDF1CF5F3783E1BEFp-67L, 0xE3CA681661CBB3DDp-132L },
    { 0xEEE90B80F5D3732Ap-67L, -0x80194480D40A94CEp-133L },
    { 0xFEADD4D5617B6E33p-67L, -0xDDA19D8305DDC422p-133L },
    { 0x87356E67A0440C52p-66L, -0xD18DDCC6869C697Bp-132L },
    { 0x8F0FD7D821B93726p-66L, -0x85914DACF8BEA0CCp-131L },
    { 0x96E5ED97DD0FF98Fp-66L, 0xA1C155854D14FCABp-132L },
    { 0x9EB77746331362C3p-66L, 0x8EC33A4A06C1FD0Bp-131L },
    { 0xA6843D4ED278BA3Ep-66L, 0xC8FC6B7C55E60FBCp-131L },
    { 0xAE4C08F1F6134EFBp-66L, -0x95658021E7A42CD8p-131L },
    { 0xB60EA44C499EC6D7p-66L, -0xA94EC07884D5B2FAp-131L },
    { 0xBDCBDA5E72D81134p-66L, 0xF6169F103938E90Fp-131L },
    { 0xC58377143CE145DDp-66L, -0xCD30308C4F41A74Bp-133L },
    { 0xCD35474B643130E8p-66L, -0x9FE184BCB722298Bp-131L },
    { 0xD4E118DA0193CA1Dp-66L, 0xBBE89CCA8550EB0Dp-133L },
    { 0xDC86BA9493051023p-66L, -0x9DE5A3E34AAD0FD8p-134L },
    { 0xE425FC53A1736E6Ap-66L, 0x845F2FA2BB36A90Dp-131L },
    { 0xEBBEAEF902B9B38Dp-66L, -0xDCBAB2E9A0850E31p-131L },
    { 0xF350A474B7626B0Dp-66L, -0xA6EFEB044D7E5F8Dp-132L },
    { 0xFADBAFC96406EB15p-66L, 0xDB8F3DEBEF442FCBp-131L },
    { 0x812FD288332DAD32p-65L, -0xB7DA0CBE91E96B44p-130L },
    { 0x84EE2CBEC31B12C6p-65L, -0xDC6379A3CD50B175p-131L },
    { 0x88A8D1B1218E4D64p-65L, 0xDC8DBE21184F206Ap-130L },
    { 0x8C5FAD185F8BC131p-65L, -0xD6E2DD3901DF59CCp-131L },
    { 0x9012AB3F23E4AEE8p-65L, -0xC8CA3D0A43999F70p-131L },
    { 0x93C1B902BF7A2DF1p-65L, 0xC8B2480DFC288F49p-134L },
    { 0x976CC3D411E7F1B9p-65L, 0x92C7500964D0DE35p-132L },
    { 0x9B13B9B83F5E5E6Ap-65L, -0xE9512D9CB6143360p-131L },
    { 0x9EB689493889A227p-65L, -0xD6F8CDA9D85CC79Ap-134L },
    { 0xA25521B615784D45p-65L, 0x86F0EA931171B3C7p-130L },
    { 0xA5EF72C34487361Bp-65L, 0x8E20F7562A4EAFD0p-131L },
    { 0xA9856CCA8E6A4EDBp-65L, -0xCC901108104C2E7Ep-130L },
    { 0xAD1700BAF07A7227p-65L, 0xDEA3E0B915D077ADp-130L },
    { 0xB0A420184E7F0CB2p-65L, -0x95C55C47BFEBE07Bp-130L },
    { 0xB42CBCFAFD37EFB7p-65L, -0xBC0A68D6D4E12D95p-130L },
    { 0xB7B0CA0F26F78474p-65L, -0xEAB9BDBA460376FAp-130L },
    { 0xBB303A940BA80F89p-65L, -0x88BC8E63B00017B0p-130L },
    { 0xBEAB025B1D9FBAD4p-65L, -0xDDE8F536D97DDFB4p-130L },
    { 0xC22115C6FCAEBBAFp-65L, -0xAFEB325F251E2E24p-131L },
    { 0xC59269CA50D92B6Ep-65L, -0xBD1722DC15EBAE44p-130L },
    { 0xC8FEF3E686331221p-65L, -0xBE77FAB4AC94139Dp-132L },
    { 0xCC66AA2A6B58C33Dp-65L, -0x9B3B817AC49920F2p-131L },
    { 0xCFC98330B4000C70p-65L, -0x9C11F250E69F9612p-130L },
    { 0xD327761E611FE5B6p-65L, 0x84F92BD2003CE26Dp-130L },
    { 0xD6807AA1102C5BF9p-65L, -0xCF31DB8B46044208p-130L },
    { 0xD9D488ED32E3635Cp-65L, 0xC3D8E5282018D175p-131L },
    { 0xDD2399BC31252AA3p-65L, 0xD0DA37257F494E76p-131L },
    { 0xE06DA64A764F7C68p-65L, -0xE73849A619CD1FF1p-131L },
    { 0xE3B2A8556B8FC517p-65L, -0xE2FFDC10F91E0561p-130L },
    { 0xE6F29A19609A84BAp-65L, 0xC16EF9C394DB8591p-130L },
    { 0xEA2D764F64315989p-65L, 0x8422C7DF25A6928Ep-130L },
    { 0xED63382B0DDA7B45p-65L, 0xDFC88BD978751A07p-130L },
    { 0xF093DB583A257F6Ap-65L, 0xF679C672B554616Fp-130L },
    { 0xF3BF5BF8BAD1A21Dp-65L, -0xB08F9032F2A4180Cp-130L },
    { 0xF6E5B6A1FC21A702p-65L, -0x976330884E3B3647p-130L },
    { 0xFA06E85AA0A0BE5Cp-65L, 0xCDA478FABB91D984p-130L },
    { 0xFD22EE981492C46Bp-65L, 0xA708F5C9D2D4C43Cp-130L },
    { 0x801CE39E0D205C9Ap-64L, -0xB252727564D8F4D3p-129L },
    { 0x81A5B84928244190p-64L, -0xC98E4F557E01579Cp-129L },
    { 0x832BF4A6D9867E2Ap-64L, 0x96D41396C34A2B82p-129L },
    { 0x84AF98430D2C7EEEp-64L, -0xD9050AD4F96AA8ABp-131L },
    { 0x8630A2DADA1ED066p-64L, -0xB05EC4ABFB0D720Ap-130L },
    { 0x87AF145B3F14A801p-64L, -0xCEE4E81366F2FD7Bp-129L },
    { 0x892AECDFDE9547B5p-64L, 0x94478FC472B4AFB9p-132L },
    { 0x8AA42CB1BB234D69p-64L, -0x9F1522FCF0C2F78Cp-129L },
    { 0x8C1AD445F3E09B8Cp-64L, 0x873B0030C040B242p-129L },
    { 0x8D8EE43C8214276Fp-64L, 0xB9BA88386B8A2CCEp-132L },
    { 0x8F005D5EF7F59F9Bp-64L, 0xB906BC2CCB886E8Fp-129L },
    { 0x906F409F411D8D0Ep-64L, -0xEBA9F5DBA1EBD52Ap-130L },
    { 0x91DB8F1664F350E2p-64L, 0x8727CE08937010FFp-131L },
    { 0x93454A034B6D3074p-64L, 0x9A4502639E639304p-129L },
    { 0x94AC72C9847186F6p-64L, 0xC6279C9FBC5197C8p-131L },
    { 0x96110AF012232FD7p-64L, -0xE04368E92F83B2F3p-129L },
    { 0x97731420365E538Cp-64L, -0xA85803CC1CA2929Bp-129L },
    { 0x98D2902443A5F282p-64L, -0xD51E1614F6EDAB7Ap-129L },
    { 0x9A2F80E671BDDA20p-64L, 0x844DF1C4409FE77Ap-129L },
    { 0x9B89E86FB6281FACp-64L, 0x8761FCE9F92DB74Fp-130L },
    { 0x9CE1C8E6A0B8CDBAp-64L, -0x8663B17E8B30EE3Ap-132L },
    { 0x9E37248E3C6E243Dp-64L, 0xEBDAC0BD16251738p-129L },
    { 0x9F89FDC4F4B7A1EDp-64L, -0xE96DB3761F1FC40Cp-133L },
    { 0xA0DA57037F52089Fp-64L, -0x9F5ACD889AE27530p-129L },
    { 0xA22832DBCADAAE09p-64L, -0xDA02C7EF390A1E34p-129L },
    { 0xA37393F7F238AF63p-64L, 0x8C9C8F7666E7BF4Ep-130L },
    { 0xA4BC7D1934F70924p-64L, 0xCD43F9522BED64F7p-131L },
    { 0xA602F116F4A7247Fp-64L, -0xB07C27CBB7B75C57p-129L },
    { 0xA746F2DDB7602294p-64L, 0xCF6FACDE5AE9C032p-129L },
    { 0xA888856E2F6C0924p-64L, -0x8CA5F3567087845Cp-130L },
    { 0xA9C7ABDC4830F5C9p-64L, -0xDD2AF694830D9814p-129L },
    { 0xAB04694E3861A332p-64L, 0xE73C37A022001FAAp-129L },
    { 0xAC3EC0FB997DD6A2p-64L, -0xB93B18B52A0AE218p-129L },
    { 0xAD76B62C84A8BAE6p-64L, 0x97B8A54A1B36D645p-130L },
    { 0xAEAC4C38B4D8C080p-64L, 0xA392F179F2903850p-131L },
    { 0xAFDF8686AE624F93p-64L, -0xCFD000B7157D4676p-130L },
    { 0xB110688AEBDC6F6Ap-64L, 0x87ACAF1173ED4F6Ap-129L },
    { 0xB23EF5C7105C7F85p-64L, -0xA04023A51CF336F5p-130L },
    { 0xB36B31C91F043691p-64L, 0xB20282E888C5F274p-129L },
    { 0xB495202AB7DB53B3p-64L, -0xD1A95C574D1C6B0Fp-129L },
    { 0xB5BCC49059ECC4B0p-64L, -0xE186231438DF0551p-133L },
    { 0xB6E222A8AA9D7790p-64L, 0xEF39518FAE4324C0p-131L },
    { 0xB8053E2BC2319E74p-64L, -0xD3496AB7BD6EEF0Bp-130L },
    { 0xB9261ADA7D73D865p-64L, 0x8B32DB3499AF1180p-130L },
    { 0xBA44BC7DD470782Fp-64L, 0xCA9859621285C70Cp-129L },
    { 0xBB6126E636360233p-64L, -0xB6AB948DF0DD4A34p-129L },
    { 0xBC7B5DEAE98AF281p-64L, -0xAFBB3FE45FC135C0p-130L },
    { 0xBD9365697287EC63p-64L, -0xDF30411FB274373Bp-135L },
    { 0xBEA94144FD049AACp-64L, 0x821E2F3AA94173E8p-131L },
    { 0xBFBCF565CBC4C3FBp-64L, -0x8D5FC54B77CBB694p-129L },
    { 0xC0CE85B8AC526641p-64L, -0xEC453A7722DA0BB6p-129L },
    { 0xC1DDF62E6F711099p-64L, -0xF8EFB00393D76E32p-129L },
    { 0xC2EB4ABB661628B6p-64L, -0x9918037473C88C0Ap-129L },
    { 0xC3F68756E2D1510Bp-64L, -0xA526A80B439EA9A3p-132L },
    { 0xC4FFAFFABF8FBD55p-64L, -0xE69785DE86C3FBBDp-129L },
    { 0xC606C8A2E7A4EB7Dp-64L, 0x901DB710CCA2C8ABp-129L },
    { 0xC70BD54CE602EE14p-64L, -0xC1558217B06A0E40p-131L },
    { 0xC80ED9F7778C3AD1p-64L, -0xCD0D4FE1B84238AFp-130L },
    { 0xC90FDAA22168C235p-64L, -0xECE675D1FC8F8CBBp-130L },
} };

const TExtendedSineTable ExtendedSineTable { {
    { 0.0L, 0.0L },
    { 0xFFFD55577776A76Bp-70L, -0xB639A9F077611ACFp-135L },
    { 0xFFF5557777437465p-69L, 0xFE41376D47919579p-134L },
    { 0xBFEE008197DD454Dp-68L, -0xDEFA374CBCCEE2A3p-134L },
    { 0xFFD557776A76D5A6p-68L, -0xB6993425B4AD4D41p-134L },
    { 0x9FD658968BAAD4DCp-67L, -0xC8A94CA345B0E6DFp-133L },
    { 0xBFB808192A8720D8p-67L, -0xF4B9FFEBF97BFE07p-134L },
    { 0xDF8DBC2B41C8EBD2p-67L, 0xC20EF52663E52B02p-133L },
    { 0xFF5577743771AE50p-67L, 0xD350CE43F13F0B4Bp-133L },
    { 0x8F869EBD7E757522p-66L, 0xD5ECD12CB6945E90p-134L },
    { 0x9F598962EB365A90p-66L, -0xA665264D1BC1535Ep-131L },
    { 0xAF227E7D09379521p-66L, 0xEF3E701D928A4A96p-131L },
    { 0xBEE0817DD795A8ADp-66L, 0xB50E23C97C2B12C4p-131L },
    { 0xCE9296867618919Cp-66L, 0x87B016226FA7D28Ap-131L },
    { 0xDE37C276E30CCB38p-66L, 0xD2B53D865582E452p-132L },
    { 0xEDCF0AFDAD2E7D9Ap-66L, 0xEF9499C81F0D9651p-132L },
    { 0xFD5776A798ABB5D4p-66L, 0x9DEBDC7351E8B1AFp-131L },
    { 0x866806779B21ACC1p-65L, -0xC28324F8AD1EEEB9p-130L },
    { 0x8E1BEB2635C3B28Cp-65L, 0xEDFC1B9FE8FFC637p-133L },
    { 0x95C6EE21F5A4F915p-65L, 0xA7133E5B00D466E7p-130L },
    { 0x9D6894BB4E9EC004p-65L, 0xF554121E0E69C511p-133L },
    { 0xA50064D879E90304p-65L, 0xEE9AEC23AB20B082p-130L },
    { 0xAC8DE4FD17ACB97Cp-65L, 0xE97587FC195C8A44p-130L },
    { 0xB4109C51C6BFB44Fp-65L, -0x9202444AACE28B31p-132L },
    { 0xBB8812ABB2109E91p-65L, 0xA519D68926379761p-130L },
    { 0xC2F3D094134A4B15p-65L, -0xFC592814C7F06B68p-130L },
    { 0xCA535F4FAA36252Cp-65L, 0xC7B065F02A102847p-130L },
    { 0xD1A648E628664F2Ep-65L, 0xEF1C4AF313337712p-130L },
    { 0xD8EC182990B0B4A4p-65L, -0x90B2E67D464EB54Ep-130L },
    { 0xE02458BD8A05191Ap-65L, -0xCC540B02CBF333C8p-136L },
    { 0xE74E971EA528F6D0p-65L, 0xDD7B494759FD810Cp-131L },
    { 0xEE6A60A994E4D21Bp-65L, -0xCE47A38099865318p-130L },
    { 0xF57743A2582F7F44p-65L, -0x9B43C9B027C8499Ap-130L },
    { 0xFC74CF3B55E4B8CFp-65L, -0xD5EA1A5FEB97B4DFp-131L },
    { 0x81B149CE34CAA5A5p-64L, -0xCD78397B01594AACp-131L },
    { 0x852010F4F0800521p-64L, 0xDE2F6375851D4F42p-130L },
    { 0x88868625B4E1DBB2p-64L, 0xC4CC404CC08949C8p-130L },
    { 0x8BE472F9776D809Bp-64L, -0xD477E8EDBC29C299p-132L },
    { 0x8F39A191B2BA6123p-64L, -0xB80B617C54B80058p-129L },
    { 0x9285DC9BC45DD9EAp-64L, 0xF40915EF33967106p-130L },
    { 0x95C8EF544210EC0Cp-64L, -0xDC76C85AABEC2F5Dp-129L },
    { 0x9902A58A45E27BEDp-64L, 0xD0825684D6CEBDAAp-129L },
    { 0x9C32CBA2B14156EFp-64L, 0xA4AD89F0AF32394Dp-133L },
    { 0x9F592E9B66A9CF90p-64L, 0xD478F54782033309p-129L },
    { 0xA2759C0E79C35582p-64L, 0xA4F8656ABEA80B83p-129L },
    { 0xA587E23555BB0808p-64L, 0xDA05738CC59BA526p-129L },
    { 0xA88FCFEBD9A8DD48p-64L, -0xE861C48830EDE337p-131L },
    { 0xAB8D34B36ACD9872p-64L, 0x8769A1F632EBF1D7p-131L },
    { 0xAE7FE0B5FC786B2Ep-64L, -0xD323C52A1D7EB6EFp-129L },
    { 0xB167A4C90D63C424p-64L, 0x99EA9276F98477A8p-129L },
    { 0xB44452709A597529p-64L, 0xB226ECA8694B3A22p-133L },
    { 0xB715BBE205EF06F2p-64L, -0xE530AFF5AA62DDB6p-129L },
} };

const TExtendedSineTable ExtendedCosineTable { {
    { 0x8000000000000000p-63L, 0.0L },
    { 0xFFF8000AAAA4FA51p-64L, 0x8A280E97BCD59C8Ap-129L },
    { 0xFFE000AAA93E9589p-64L, 0xAEDB49D92928DF73p-129L },
    { 0xFFB8035FEFCCF675p-64L, -0xED58192357AF9F27p-130L },
    { 0xFF800AAA4FA69A65p-64L, 0xE1EE6509BC42B71Fp-133L },
    { 0xFF381A094F7B771Ap-64L, 0xBCC83690697C0C57p-133L },
    { 0xFEE035FBF35CDA63p-64L, 0x815A9AFC6DACA37Fp-130L },
    { 0xFE78640074CD88F5p-64L, 0xF5E1B461AB08D957p-131L },
    { 0xFE00AA93EADE9B6Dp-64L, 0xF35094EFB78C672Bp-131L },
    { 0xFD791131E25E97ABp-64L, 0xA98F662EC4BA5983p-129L },
    { 0xFCE1A053E621438Bp-64L, 0xDAC18EDD188B7E15p-129L },
    { 0xFC3A6170F767AC73p-64L, 0xBAC7B3353A873C3Bp-129L },
    { 0xFB835EFCF670DD2Dp-64L, -0xC80C36DCB408AF61p-131L },
    { 0xFABCA467FB3CB8F2p-64L, -0xBE583F89C5731487p-130L },
    { 0xF9E63E1D9E8B6F6Fp-64L, 0xB8A5AEB96D7B6704p-130L },
    { 0xF90039843324F9B9p-64L, 0x8082D833096D97DAp-129L },
    { 0xF80AA4FBEF750BA8p-64L, -0xF859868D40D60EB8p-129L },
    { 0xF7058FDE0788DFC8p-64L, 0xB71FD10F13C9E84Ap-133L },
    { 0xF5F10A7BB77D3DFAp-64L, 0xC1DA8B5784278328p-132L },
    { 0xF4CD261D3E6C15BBp-64L, 0xDA721D618C34AB00p-130L },
    { 0xF399F500C9E9FD38p-64L, -0xA2CD51B384A8EF12p-129L },
    { 0xF2578A595224DD2Ep-64L, 0xD7F45D65F3398CEAp-129L },
    { 0xF105FA4D66B607A6p-64L, 0xFA89C084E4A40887p-129L },
    { 0xEFA559F5EC3AEC3Ap-64L, 0x9D6066324F145A84p-129L },
    { 0xEE35BF5CCAC89053p-64L, -0xC9B889232CB16E07p-130L },
    { 0xECB7417B8D4EE3FFp-64L, -0xF21516FE3156DC38p-130L },
    { 0xEB29F839F201FD14p-64L, -0x8D90D2FB0DD2B0E2p-129L },
    { 0xE98DFC6C6BE031E6p-64L, 0xDD3089CBDD18A75Bp-132L },
    { 0xE7E367D2956CFB17p-64L, -0x92ABDC357CC65FF5p-129L },
    { 0xE62A551594B970A7p-64L, 0xE162BA83A981C908p-129L },
    { 0xE462DFC670D421ABp-64L, 0xF468564048A3C51Bp-130L },
    { 0xE28D245C58BAEF72p-64L, 0x89788CAAF000F10Ep-130L },
    { 0xE0A94032DBEA7CEEp-64L, -0x8444C4BA0A0A4CF5p-129L },
    { 0xDEB7518814A7A932p-64L, -0x8866EE7DEC657C76p-129L },
    { 0xDCB7777AC4207051p-64L, 0xD1E63C7D6F019D39p-129L },
    { 0xDAA9D20860827064p-64L, -0x86B8FD85EA859B34p-134L },
    { 0xD88E820B1526311Ep-64L, -0xAA78410FCF9596B2p-130L },
    { 0xD665A937B4EF2B1Fp-64L, 0xDAA375ADB3114883p-129L },
    { 0xD42F6A1B9F0168CEp-64L, -0xFCE3D09C3726CFB2p-132L },
    { 0xD1EBE81A95EE752Ep-64L, 0x9144D79A65ADD246p-129L },
    { 0xCF9B476C897C25C6p-64L, -0x80315E45819EE2A1p-129L },
    { 0xCD3DAD1B5328A2E4p-64L, 0xB3F327E9EA211034p-129L },
    { 0xCAD33F00658FE5E8p-64L, 0x812EF03CE99A839Bp-130L },
    { 0xC85C23C26ED7B6F0p-64L, 0xA77AA3623C94B411p-131L },
    { 0xC5D882D2EE48030Cp-64L, 0xF80FA51D303C6901p-129L },
    { 0xC348846BBD363134p-64L, -0xE003A802C45D8FCCp-129L },
    { 0xC0AC518C8B6AE711p-64L, -0x8B90B8228DE69D4Ap-129L },
    { 0xBE0413F84F2A771Cp-64L, 0xC2928D51197E9B44p-129L },
    { 0xBB4FF632A908F73Fp-64L, -0xFAB9F18D1899B12Cp-130L },
    { 0xB890237D3BB3C285p-64L, -0x93D6BF58DFD280BEp-129L },
    { 0xB5C4C7D4F7DAE916p-64L, -0xA70F266169CB6CE6p-129L },
    { 0xB2EE0FEF5C65CF9Ap-64L, 0xF92E3320E22D00ECp-132L },
} };

template <> struct TConstants<long double>
{
    static constexpr TExtendedWord HalfPi { 0xC90FDAA22168C235p-63L, -0xECE675D1FC8F8CBBp-129L };
    static constexpr TExtendedWord Pi { 0xC90FDAA22168C235p-62L, -0xECE675D1FC8F8CBBp-128L };
    static constexpr std::array<long double, 5> HalfPiParts { 0xC90FDAA22168C235p-63L,
        -0xECE675D1FC8F8CBBp-129L, -0xB7ED8FBBACC19C60p-194L, 0x82EFA98EC4E6C894p-261L,
        0xA5043CC71A026EF8p-326L };
    static constexpr long double TwoOverPi = 0xA2F9836E4E44152Ap-64L;
    static constexpr long double SmallestReduced = 0x1p-160L;
    static constexpr std::array<TExtendedWord, 6> SineSeries { {
        { -0xAAAAAAAAAAAAAAABp-66L, 0xAAAAAAAAAAAAAAABp-131L },
        { 0x8888888888888889p-70L, -0xEEEEEEEEEEEEEEEFp-135L },
        { -0xD00D00D00D00D00Dp-76L, -0xD00D00D00D00D00Dp-148L },
        { 0xB8EF1D2AB6399C7Dp-82L, 0xAC1C88E500171DE4p-147L },
        { -0xD7322B3FAA271C7Fp-89L, -0xE8FC9706FB8E3C40p-155L },
        { 0xB092309D43684BE5p-96L, 0xE0CC748EBDA134EDp-163L },
    } };
    static constexpr std::array<TExtendedWord, 7> CosineSeries { {
        { -0x8000000000000000p-64L, 0.0L },
        { 0xAAAAAAAAAAAAAAABp-68L, -0xAAAAAAAAAAAAAAABp-133L },
        { -0xB60B60B60B60B60Bp-73L, -0xC16C16C16C16C16Cp-138L },
        { 0xD00D00D00D00D00Dp-79L, 0xD00D00D00D00D00Dp-151L },
        { -0x93F27DBBC4FAE397p-85L, -0xF016D3EA6678E4B6p-150L },
        { 0x8F76C77FC6C4BDAAp-92L, 0x9B530F59FD097D80p-158L },
        { -0xC9CBA54603E4E906p-100L, 0xA41D7440B8362AE6p-166L },
    } };
    static constexpr std::array<TExtendedWord, 7> ArcTangentSeries { {
        { -0xAAAAAAAAAAAAAAABp-65L, 0xAAAAAAAAAAAAAAABp-130L },
        { 0xCCCCCCCCCCCCCCCDp-66L, -0xCCCCCCCCCCCCCCCDp-132L },
        { -0x9249249249249249p-66L, -0x9249249249249249p-132L },
        { 0xE38E38E38E38E38Ep-67L, 0xE38E38E38E38E38Ep-133L },
        { -0xBA2E8BA2E8BA2E8Cp-67L, 0xBA2E8BA2E8BA2E8Cp-132L },
        { 0x9D89D89D89D89D8Ap-67L, -0x9D89D89D89D89D8Ap-133L },
        { -0x8888888888888889p-67L, 0xEEEEEEEEEEEEEEEFp-132L },
    } };
    static constexpr const TExtendedSineTable& SineTable = ExtendedSineTable;
    static constexpr const TExtendedSineTable& CosineTable = ExtendedCosineTable;
};

namespace {

// atan(t) for t in [0, 1]: atan(c) from the table for the nearest c = i / 128, plus atan(d) for
// d = (t - c) / (1 + t c), |d| <= 1/256, by its series, all in words (Horner's rule on d^2).
//
// The error, relative to atan(t): t - c is exact, the quotient d within 24u^2 (16u^2, and the
// product and sum it divides by). The series stops before d^17/17, below 2^-132 of d; each step
// adds at most 8u^2, scaled down by d^2 <= 2^-16 after the first, so atan(d) is within 45u^2. For
// c >= 1/128, atan(c) >= 2 |atan(d)|, so adding atan(c) (within u^2) keeps that below 3 * 46u^2
// + 3u^2 of the sum. The reflections add 6u^2: below 2^-119 in all.
TExtendedWord ArcTangent(TExtendedWord t)
{
    using C = TConstants<long double>;
    const int i = static_cast<int>(NearestInteger(t.Hi * 128));
    TExtendedWord d = t;
    if (i != 0) {
        const long double c = static_cast<long double>(i) / 128;
        const TExtendedWord numerator = TwoSum(t.Hi - c, t.Lo);
        d = Divide(numerator, Add(Multiply(t, c), 1.0L));
    }
    const TExtendedWord z = Multiply(d, d);
    TExtendedWord series = C::ArcTangentSeries.back();
    for (std::size_t k = C::ArcTangentSeries.size() - 1; k-- > 0;)
        series = Add(C::ArcTangentSeries[k], Multiply(z, series));
    series = Add(d, Multiply(Multiply(d, z), series));
    return i == 0 ? series : Add(ExtendedArcTangentTable[static_cast<std::size_t>(i)], series);
}

bool InRange(long double x)
{
    const long double size = std::fabs(x);
    return size >= 0x1p-8000L && size <= 0x1p8000L;
}

// The bits of 2/pi after the point, 32 at a time: enough for every finite x87 number.
// clang-format off
constexpr std::array<std::uint32_t, 523> TwoOverPiBits { {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d,
    0xa9e39161, 0x5ee61b08, 0x6599855f, 0x14a06840, 0x8dffd880, 0x4d732731, 0x06061556, 0xca73a8c9,
    0x60e27bc0, 0x8c6b47c4, 0x19c367cd, 0xdce8092a, 0x8359c476, 0x8b961ca6, 0xddaf44d1, 0x5719053e,
    0xa5ff0705, 0x3f7e33e8, 0x32c2de4f, 0x98327dbb, 0xc33d26ef, 0x6b1e5ef8, 0x9f3a1f35, 0xcaf27f1d,
    0x87f12190, 0x7c7c246a, 0xfa6ed577, 0x2d30433b, 0x15c614b5, 0x9d19c3c2, 0xc4ad414d, 0x2c5d000c,
    0x467d862d, 0x71e39ac6, 0x9b006233, 0x7cd2b497, 0xa7b4d555, 0x37f63ed7, 0x1810a3fc, 0x764d2a9d,
    0x64abd770, 0xf87c6357, 0xb07ae715, 0x175649c0, 0xd9d63b38, 0x84a7cb23, 0x24778ad6, 0x23545ab9,
    0x1f001b0a, 0xf1dfce19, 0xff319f6a, 0x1e666157, 0x9947fbac, 0xd87f7eb7, 0x652289e8, 0x3260bfe6,
    0xcdc4ef09, 0x366cd43f, 0x5dd7de16, 0xde3b5892, 0x9bde2822, 0xd2e88628, 0x4d58e232, 0xcac616e3,
    0x08cb7de0, 0x50c017a7, 0x1df35be0, 0x1834132e, 0x62128301, 0x48835b8e, 0xf57fb0ad, 0xf2e91e43,
    0x4a48d367, 0x10d8ddaa, 0x425faece, 0x616aa428, 0x0ab499d3, 0xf2a6067f, 0x775c83c2, 0xa3883c61,
    0x78738a5a, 0x8cafbdd7, 0x6f63a62d, 0xcbbff4ef, 0x818d67c1, 0x2645ca55, 0x36d9cad2, 0xa8288d61,
    0xc277c912, 0x1426049b, 0x4612c459, 0xc444c5c8, 0x91b24df3, 0x1700ad43, 0xd4e54929, 0x10d5fdfc,
    0xbe00cc94, 0x1eeece70, 0xf53e1380, 0xf1ecc3e7, 0xb328f8c7, 0x9405933e, 0x71c1b309, 0x2ef3450b,
    0x9c12887b, 0x20ab9fb5, 0x2ec29247, 0x2f327b6d, 0x550c90a7, 0x721fe76b, 0x96cb314a, 0x1679e279,
    0x4189dff4, 0x9794e884, 0xe6e29731, 0x996bed88, 0x365f5f0e, 0xfdbbb49a, 0x486ca467, 0x42727132,
    0x5d8db815, 0x9f09e5bc, 0x25318d39, 0x74f71c05, 0x30010c0d, 0x68084b58, 0xee2c90aa, 0x4702e774,
    0x24d6bda6, 0x7df77248, 0x6eef169f, 0xa6948ef6, 0x91b45153, 0xd1f20acf, 0x3398207e, 0x4bf56863,
    0xb25f3edd, 0x035d407f, 0x89852952, 0x55c06437, 0x10d86d32, 0x4832754c, 0x5bd4714e, 0x6e5445c1,
    0x090b69f5, 0x2ad56614, 0x9d072750, 0x045ddb3b, 0xb4c576ea, 0x17f9877d, 0x6b49ba27, 0x1d296996,
    0xacccc654, 0x14ad6ae2, 0x9089d988, 0x50722cbe, 0xa4049407, 0x777030f3, 0x27fc00a8, 0x71ea49c2,
    0x663de064, 0x83dd9797, 0x3fa3fd94, 0x438c860d, 0xde41319d, 0x39928c70, 0xdde7b717, 0x3bdf082b,
    0x3715a080, 0x5c93805a, 0x921110d8, 0xe80faf80, 0x6c4bffdb, 0x0f903876, 0x185915a5, 0x62bbcb61,
    0xb989c7bd, 0x401004f2, 0xd2277549, 0xf6b6ebbb, 0x22dbaa14, 0x0a2f2689, 0x76836433, 0x3b091a94,
    0x0eaa3a51, 0xc2a31dae, 0xedaf1226, 0x5c4dc26d, 0x9c7a2d97, 0x56c0833f, 0x03f6f009, 0x8c402b99,
    0x316d07b4, 0x3915200c, 0x5bc3d8c4, 0x92f54bad, 0xc6a5ca4e, 0xcd37a736, 0xa9e69492, 0xab6842dd,
    0xde6319ef, 0x8c76528b, 0x6837dbfc, 0xaba1ae31, 0x15dfa1ae, 0x00dafb0c, 0x664d64b7, 0x05ed3065,
    0x29bf5657, 0x3aff47b9, 0xf96af3be, 0x75df9328, 0x3080abf6, 0x8c6615cb, 0x040622fa, 0x1de4d9a4,
    0xb33d8f1b, 0x5709cd36, 0xe9424ea4, 0xbe13b523, 0x331aaaf0, 0xa8654fa5, 0xc1d20f3f, 0x0bcd785b,
    0x76f92304, 0x8b7b7217, 0x8953a6c6, 0xe26e6f00, 0xebef584a, 0x9bb7dac4, 0xba66aacf, 0xcf761d02,
    0xd12df1b1, 0xc1998c77, 0xadc3da48, 0x86a05df7, 0xf480c62f, 0xf0ac9aec, 0xddbc5c3f, 0x6dded01f,
    0xc790b6db, 0x2a3a25a3, 0x9aaf0093, 0x53ad0457, 0xb6b42d29, 0x7e804ba7, 0x07da0eaa, 0x76a1597b,
    0x2a12162d, 0xb7dcfde5, 0xfafedb89, 0xfdbe896c, 0x76e4fca9, 0x0670803e, 0x156e85ff, 0x87fd073e,
    0x28336761, 0x86182aea, 0xbd4dafe7, 0xb36e6d8f, 0x3967955b, 0xbf3148d7, 0x8416df30, 0x432dc735,
    0x6125ce70, 0xc9b8cb30, 0xfd6cbfa2, 0x00a4e46c, 0x05a0dd5a, 0x476f21d2, 0x1262845c, 0xb9496170,
    0xe0566b01, 0x52993755, 0x50b7d51e, 0xc4f1335f, 0x6e13e430, 0x5da92e85, 0xc3b21d36, 0x32a1a4b7,
    0x08d4b1ea, 0x21f716e4, 0x698f77ff, 0x2780030c, 0x2d408da0, 0xcd4f99a5, 0x20d3a2b3, 0x0a5d2f42,
    0xf9b4cbda, 0x11d0be7d, 0xc1db9bbd, 0x17ab81a2, 0xca5c6a08, 0x17552e55, 0x0027f014, 0x7f8607e1,
    0x640b148d, 0x4196debe, 0x872afdda, 0xb6256b34, 0x897bfef3, 0x059ebfb9, 0x4f6a68a8, 0x2a4a5ac4,
    0x4fbcf82d, 0x985ad795, 0xc7f48d4d, 0x0da63a20, 0x5f57a4b1, 0x3f149538, 0x800120cc, 0x86dd71b6,
    0xdec9f560, 0xbf11654d, 0x6b0701ac, 0xb08cd0c0, 0xb2485551, 0x0efb1ec3, 0x72953b06, 0xa33540c0,
    0x7bdc06cc, 0x45e0fa29, 0x4ec8cad6, 0x41f3e8de, 0x647cd864, 0x9b31bed9, 0xc397a4d4, 0x5877c5e3,
    0x6913daf0, 0x3c3aba46, 0x18465f75, 0x55f5bdd2, 0xc6926e5d, 0x2eaced44, 0x0e423e1c, 0x87c461e9,
    0xfd29f3d6, 0xe7ca7c22, 0x35916fc5, 0xe0088dd7, 0xffe26a6e, 0xc6fdb0c1, 0x0893745d, 0x7cb2ad6b,
    0x9d6ecd7b, 0x723e6a11, 0xc6a9cff7, 0xdf7329ba, 0xc9b55100, 0xb70db2e2, 0x24ba7460, 0x7de58ad8,
    0x742c150d, 0x0c188194, 0x667e1629, 0x01767a9f, 0xbefdfdef, 0x4556367e, 0xd913d9ec, 0xb9ba8bfc,
    0x97c427a8, 0x31c36ef1, 0x36c59456, 0xa8d8b5a8, 0xb40ecccf, 0x2d891234, 0x576f8956, 0x2ce3ce99,
    0xb920d6aa, 0x5e6b9c2a, 0x3ecc5f11, 0x4a0bfdfb, 0xf4e16d3b, 0x8e2c86e2, 0x84d4e9a9, 0xb4fcd1ee,
    0xefc9352e, 0x61392f44, 0x2138c8d9, 0x1b0afc81, 0x6a4afbd8, 0x1c2f84b4, 0x538c994e, 0xcc2254dc,
    0x552ad6c6, 0xc096190b, 0xb8701a64, 0x9569605a, 0x26ee523f, 0x0f117f11, 0xb5f4f5cb, 0xfc2dbc34,
    0xeebc34cc, 0x5de8605e, 0xdd9b8e67, 0xef3392b8, 0x17c99b58, 0x61bc57e1, 0xc6835110, 0x3ed84871,
    0xdddd1c2d, 0xa118af46, 0x2c21d7f3, 0x59987ad9, 0xc0549efa, 0x864ffc06, 0x56ae79e5, 0x36228922,
    0xad38dc93, 0x67aae855, 0x3826829b, 0xe7caa40d, 0x51b13399, 0x0ed7a948, 0x0569f0b2, 0x65a7887f,
    0x974c8836, 0xd1f9b392, 0x214a827b, 0x21cf98dc, 0x9f405547, 0xdc3a74e1, 0x42eb67df, 0x9dfe5fd4,
    0x5ea4677b, 0x7aacbaa2, 0xf6552388, 0x2b55ba41, 0x086e5986, 0x2a218347, 0x39e6e389, 0xd49ee540,
    0xfb49e956, 0xffca0f1c, 0x8a59c52b, 0xfa94c5c1, 0xd3cfc50f, 0xae5adb86, 0xc5476243, 0x853b8621,
    0x94792c87, 0x61107b4c, 0x2a1a2c80, 0x12bf4390, 0x2688893c, 0x78e4c4a8, 0x7bdbe5c2, 0x3ac4eaf4,
    0x268a67f7, 0xbf920d2b, 0xa365b193, 0x3d0b7cbd, 0xdc51a463, 0xdd27dde1, 0x6919949a, 0x9529a828,
    0xce68b4ed, 0x09209f44, 0xca984e63, 0x8270237c, 0x7e32b90f, 0x8ef5a7e7, 0x561408f1, 0x212a9db5,
    0x4d7e6f51, 0x19a5abf9, 0xb5d6df82, 0x61dd9602, 0x36169f3a, 0xc4a1a283, 0x6ded727a, 0x8d39a9b8,
    0x825c326b, 0x5b2746ed, 0x34007700, 0xd255f4fc, 0x4d590180, 0x71e0e13f, 0x89b295f3, 0x64a8f1ae,
    0xa74b38fc, 0x4ceab2bb, 0x47270bab,
} };
// clang-format on

// sin and cos of x for 2^32 <= |x| < 2^16384 (Payne and Hanek's reduction): x = m 2^k with m the
// 64-bit significand, and x 2/pi mod 4 from m times the 14 words of 2/pi that reach below the
// point (the words before give multiples of 4), in integers, with F >= 415 bits after the point.
// The tail of 2/pi left out adds less than 2^(64 - F), so where the fraction's leading bit is
// 2^(lead - F), its relative error is below 2^(64 - lead), and its 128 bits taken add 2^-127: for
// lead >= 200, that is a fraction above 2^-246, the reduced argument is within 2^-126 of itself
// and the results within 2^-112. Nothing for a fraction below that, which the nearest cases
// tst_extended tries (near 2^-64) are far from.
std::optional<TSineCosine<long double>> LargeSineCosine(long double x)
{
    constexpr std::size_t words = 14;
    constexpr std::size_t limbs = words + 2; // the product, least significant limb first
    const int k = floatbits::Exponent(x) - 63;
    const std::size_t first = k >= 2 ? static_cast<std::size_t>((k - 2) / 32) : 0;
    const int fraction = 32 * static_cast<int>(first + words) - k; // bits after the point
    const std::uint64_t significand = floatbits::X87Of(x).Significand;
    const std::array<std::uint64_t, 2> m { significand & 0xffffffffu, significand >> 32 };
    std::array<std::uint32_t, limbs> product {};
    for (std::size_t a = 0; a < m.size(); ++a) {
        std::uint64_t carry = 0;
        for (std::size_t b = 0; b < words; ++b) {
            // At most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = m[a] * TwoOverPiBits[first + words - 1 - b] + product[a + b] + carry;
            product[a + b] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        product[a + words] = static_cast<std::uint32_t>(carry);
    }
    const auto bit = [](const std::array<std::uint32_t, limbs>& p, int b) {
        return static_cast<int>(p[static_cast<std::size_t>(b / 32)] >> (b % 32) & 1);
    };
    int quadrant = bit(product, fraction + 1) * 2 + bit(product, fraction);
    // A fraction of a half or more is taken as its difference from the next whole number: its
    // lower bits are then those of the product's negation.
    const bool upper = bit(product, fraction - 1) != 0;
    std::array<std::uint32_t, limbs> rest = product;
    if (upper) {
        ++quadrant;
        std::uint64_t carry = 1;
        for (std::uint32_t& limb : rest) {
            const std::uint64_t v = static_cast<std::uint64_t>(static_cast<std::uint32_t>(~limb)) + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    int lead = fraction - 1;
    while (lead >= 0 && bit(rest, lead) == 0)
        --lead;
    if (lead < 200)
        return std::nullopt;
    std::uint64_t top = 0;
    std::uint64_t next = 0;
    for (int b = lead; b > lead - 64; --b)
        top = top << 1 | static_cast<std::uint64_t>(bit(rest, b));
    for (int b = lead - 64; b > lead - 128; --b)
        next = next << 1 | static_cast<std::uint64_t>(bit(rest, b));
    // The fraction's size: top 2^(lead - 63 - fraction) + next 2^(lead - 127 - fraction).
    TExtendedWord f
        = FastTwoSum(static_cast<long double>(top) * floatbits::PowerOfTwoX87(lead - 63 - fraction),
            static_cast<long double>(next) * floatbits::PowerOfTwoX87(lead - 127 - fraction));
    if (upper)
        f = Negated(f);
    const TSineCosine<long double> s = SineCosineReduced(Multiply(f, TConstants<long double>::HalfPi));
    TSineCosine<long double> turned;
    switch (quadrant & 3) {
    case 0:
        turned = s;
        break;
    case 1:
        turned = { s.Cos, Negated(s.Sin) };
        break;
    case 2:
        turned = { Negated(s.Sin), Negated(s.Cos) };
        break;
    default:
        turned = { Negated(s.Cos), s.Sin };
        break;
    }
    if (x < 0)
        turned.Sin = Negated(turned.Sin);
    return turned;
}

} // namespace

std::optional<TExtendedWord> Atan2(TExtendedWord y, TExtendedWord x) noexcept
{
    if (!InRange(y.Hi) || !InRange(x.Hi))
        return std::nullopt;
    return ReflectedAtan2(y, x, [](TExtendedWord n, TExtendedWord m) { return ArcTangent(Divide(n, m)); });
}

std::optional<TSineCosine<long double>> SinCos(TExtendedWord x) noexcept
{
    const long double size = std::fabs(x.Hi);
    if (size >= 0x1p32L && size <= LDBL_MAX && x.Lo == 0)
        return LargeSineCosine(x.Hi);
    if (!InRange(x.Hi))
        return std::nullopt;
    return SineCosine(x);
}

std::optional<long double> Rounded(TExtendedWord w, int bound) noexcept
{
    if (w.Lo == 0)
        return w.Hi;
    // Read from the bits: half a unit of w.Hi's last place, or a quarter where w.Hi is a power of
    // two and w.Lo takes w below it, where the units are half as large.
    const int exponent = floatbits::Exponent(w.Hi);
    long double half = floatbits::PowerOfTwoX87(exponent - 64);
    const bool powerOfTwo = floatbits::X87Of(w.Hi).Significand == std::uint64_t(1) << 63;
    const bool negativeHi = w.Hi < 0;
    const bool negativeLo = w.Lo < 0;
    if (powerOfTwo && negativeHi != negativeLo)
        half /= 2;
    const long double beyond = std::fabs(w.Lo) - half;
    if (std::fabs(beyond) < std::fabs(w.Hi) * floatbits::PowerOfTwoX87(bound))
        return std::nullopt;
    if (beyond < 0)
        return w.Hi;
    return w.Hi + (negativeLo ? -2 * half : 2 * half);
}

} // namespace twolink::doubleword

#endif
