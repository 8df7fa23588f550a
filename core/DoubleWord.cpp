#include "core/DoubleWord.h"

#include "FloatBits.h"
#include "WordArithmetic.h"

#include <cmath>

namespace twolink::doubleword {

// Written out once by MPFR at 300 bits; tst_extended checks every entry against it.
const TArcTangentTable ArcTangentTable { {
    { 0x0p+0, 0x0p+0 },
    { 0x1.fffd555bbba97p-8, 0x1.68062351fbbe6p-63 },
    { 0x1.fff555bbb729bp-7, -0x1.220c39d4dff5p-61 },
    { 0x1.7fee0184a5c36p-6, -0x1.43189fc0a354bp-60 },
    { 0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60 },
    { 0x1.3fd65f169c9d9p-5, 0x1.7230a716461b5p-61 },
    { 0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63 },
    { 0x1.bf8ddf139c444p-5, -0x1.89fe34b2a7fa8p-59 },
    { 0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60 },
    { 0x1.1f86dbf082d59p-4, -0x1.095dc7732ef81p-59 },
    { 0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58 },
    { 0x1.5f2324fd2d7b2p-4, 0x1.8a8da4401318ep-58 },
    { 0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58 },
    { 0x1.9e94153cfdcf1p-4, 0x1.a332e1d69c47ep-58 },
    { 0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58 },
    { 0x1.ddd21701eba6ep-4, 0x1.94effcd76fe58p-58 },
    { 0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59 },
    { 0x1.0e6adccf40882p-3, -0x1.d71a31bb98d0dp-57 },
    { 0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59 },
    { 0x1.2dcbdb2fba1ffp-3, 0x1.8f28705561534p-58 },
    { 0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57 },
    { 0x1.4d087a9da4f17p-3, 0x1.1f323f1adf158p-57 },
    { 0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58 },
    { 0x1.6c1d4898933d9p-3, -0x1.2954a7603c427p-58 },
    { 0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58 },
    { 0x1.8b06ee2879c29p-3, -0x1.118cd30308c4fp-57 },
    { 0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59 },
    { 0x1.a9c231b403279p-3, 0x1.0e8bbe89cca85p-57 },
    { 0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61 },
    { 0x1.c84bf8a742e6ep-3, -0x1.95bdd0682ea26p-58 },
    { 0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57 },
    { 0x1.e6a148e96ec4dp-3, 0x1.866b22029f765p-57 },
    { 0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57 },
    { 0x1.025fa510665b6p-2, -0x1.672df6832fa48p-56 },
    { 0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56 },
    { 0x1.1151a362431cap-2, -0x1.4dc8dc9077b9fp-56 },
    { 0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57 },
    { 0x1.2025567e47c96p-2, -0x1.1832328f4290ep-57 },
    { 0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56 },
    { 0x1.2ed987a823cfep-2, 0x1.b91258ea012cap-57 },
    { 0x1.362773707ebccp-2, -0x1.963a544b672d8p-57 },
    { 0x1.3d6d129271134p-2, 0x1.137ca41cc958ap-56 },
    { 0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56 },
    { 0x1.4bdee586890e7p-2, -0x1.e4dc77c22a757p-57 },
    { 0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57 },
    { 0x1.5a2e0175e0f4ep-2, 0x1.13b7a8f82e457p-56 },
    { 0x1.614840309cfe2p-2, -0x1.a725715711fp-56 },
    { 0x1.685979f5fa6fep-2, -0x1.257814d1ada9cp-59 },
    { 0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56 },
    { 0x1.7660752817502p-2, -0x1.dd11791cc76p-59 },
    { 0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56 },
    { 0x1.84422b8df95d7p-2, 0x1.d76a0299b41b6p-56 },
    { 0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56 },
    { 0x1.91fde7cd0c662p-2, 0x1.1074188054b53p-56 },
    { 0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56 },
    { 0x1.9f93066168002p-2, -0x1.c827047c9439ap-56 },
    { 0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56 },
    { 0x1.ad00f5422058bp-2, 0x1.fc4c33891d2e8p-56 },
    { 0x1.b3a911da65c6cp-2, 0x1.ae187b1ca504p-56 },
    { 0x1.ba473378624a5p-2, 0x1.519a1b46e4affp-56 },
    { 0x1.c0db4c94ec9fp-2, -0x1.cc1ce70934c34p-56 },
    { 0x1.c76550aad71f9p-2, -0x1.74b8bff7043e4p-56 },
    { 0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56 },
    { 0x1.d45aec9ec862bp-2, 0x1.89421163ef92dp-57 },
    { 0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56 },
    { 0x1.e127b6b0744bp-2, -0x1.2b0986398d4abp-58 },
    { 0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56 },
    { 0x1.edcb6d43f8435p-2, -0x1.fc976330884e4p-58 },
    { 0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57 },
    { 0x1.fa45dd3029259p-2, -0x1.ca563dc28d8b5p-56 },
    { 0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55 },
    { 0x1.034b709250488p-1, 0x1.8f9b38d85541p-56 },
    { 0x1.0657e94db30dp-1, -0x1.d5b495f6349e6p-56 },
    { 0x1.095f30861a59p-1, -0x1.121b20a15a9f3p-56 },
    { 0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58 },
    { 0x1.0f5e28b67e295p-1, 0x1.311b17ec990dp-65 },
    { 0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58 },
    { 0x1.154859637646ap-1, -0x1.4ba7c548bf3c3p-55 },
    { 0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55 },
    { 0x1.1b1dc87904285p-1, -0x1.21e8c8aef8f29p-57 },
    { 0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58 },
    { 0x1.20de813e823b2p-1, -0x1.791d753ebb744p-55 },
    { 0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57 },
    { 0x1.268a940696da6p-1, 0x1.d1348a04c73ccp-58 },
    { 0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56 },
    { 0x1.2c2215e024466p-1, -0x1.4b810da3a4be1p-59 },
    { 0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55 },
    { 0x1.31a52048874bep-1, 0x1.40cab87a7ac24p-55 },
    { 0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55 },
    { 0x1.3713d0df6c504p-1, -0x1.4f789e031606dp-58 },
    { 0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55 },
    { 0x1.3c6e491c78dc5p-1, -0x1.e145094fd0ba7p-55 },
    { 0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644fp-56 },
    { 0x1.41b4ae06fea41p-1, 0x1.3d60a53277652p-57 },
    { 0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56 },
    { 0x1.46e727efe4716p-1, -0x1.39b9b1b844cc9p-57 },
    { 0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56 },
    { 0x1.4c05e22de94e5p-1, -0x1.c0ac1f09f2edfp-55 },
    { 0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55 },
    { 0x1.51110adc5ed81p-1, 0x1.23dcd6832a63ep-56 },
    { 0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55 },
    { 0x1.5608d29c70c34p-1, 0x1.9939cf0de8088p-55 },
    { 0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a95p-56 },
    { 0x1.5aed6c5909517p-1, 0x1.7312f714a9436p-55 },
    { 0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57 },
    { 0x1.5fbf0d0d5cc4ap-1, -0x1.b4cfd000b7158p-58 },
    { 0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57 },
    { 0x1.647deb8e20b9p-1, -0x1.eca04023a51cfp-58 },
    { 0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56 },
    { 0x1.692a40556fb6ap-1, 0x1.d94b95a8ea2ccp-55 },
    { 0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55 },
    { 0x1.6dc44551553afp-1, -0x1.bf8863573828ep-58 },
    { 0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56 },
    { 0x1.724c35b4fae7bp-1, 0x1.948b32db3499bp-58 },
    { 0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59 },
    { 0x1.76c24dcc6c6cp-1, 0x1.1952551adc83dp-55 },
    { 0x1.78f6bbd5d315ep-1, 0x1.406a08980374p-55 },
    { 0x1.7b26cad2e50fep-1, -0x1.ce80df30411fbp-55 },
    { 0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55 },
    { 0x1.7f79eacb97898p-1, 0x1.fd5ca80ead221p-55 },
    { 0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56 },
    { 0x1.83bbec5cdee22p-1, 0x1.3107104ffc6c3p-57 },
    { 0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57 },
    { 0x1.87ed0eadc5a2ap-1, 0x1.0af5ad957f4bcp-56 },
    { 0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55 },
    { 0x1.8c0d9145cf49dp-1, 0x1.bea4076dc4333p-55 },
    { 0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56 },
    { 0x1.901db3eeef187p-1, 0x1.68665e5603c8fp-55 },
    { 0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55 },
} };

// Written out once at 500 bits; tst_extended checks every entry against MPFR.
const TSineTable SineTable { {
    { 0x0p+0, 0x0p+0 },
    { 0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63 },
    { 0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60 },
    { 0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59 },
    { 0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59 },
    { 0x1.3facb12d1755bp-4, -0x1.921915299468bp-58 },
    { 0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60 },
    { 0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58 },
    { 0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59 },
    { 0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57 },
    { 0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57 },
    { 0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57 },
    { 0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59 },
    { 0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58 },
    { 0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57 },
    { 0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57 },
    { 0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57 },
    { 0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56 },
    { 0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56 },
    { 0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57 },
    { 0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63 },
    { 0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56 },
    { 0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57 },
    { 0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56 },
    { 0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57 },
    { 0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56 },
    { 0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56 },
    { 0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58 },
    { 0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56 },
    { 0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57 },
    { 0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57 },
    { 0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56 },
    { 0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58 },
    { 0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58 },
    { 0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55 },
    { 0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55 },
    { 0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55 },
    { 0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57 },
    { 0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56 },
    { 0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56 },
    { 0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55 },
    { 0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55 },
    { 0x1.386597456282bp-1, -0x1.10fada93b07a8p-56 },
    { 0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58 },
    { 0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55 },
    { 0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61 },
    { 0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55 },
    { 0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58 },
    { 0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55 },
    { 0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55 },
    { 0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55 },
    { 0x1.6e2b77c40bde1p-1, -0x1.0e729857fad53p-56 },
} };

const TSineTable CosineTable { {
    { 0x1.0000000000000p+0, 0x0p+0 },
    { 0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55 },
    { 0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55 },
    { 0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56 },
    { 0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55 },
    { 0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57 },
    { 0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55 },
    { 0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57 },
    { 0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55 },
    { 0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58 },
    { 0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55 },
    { 0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55 },
    { 0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55 },
    { 0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57 },
    { 0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57 },
    { 0x1.f20073086649fp-1, 0x1.b940416c1984bp-56 },
    { 0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55 },
    { 0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59 },
    { 0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55 },
    { 0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55 },
    { 0x1.e733ea0193d40p-1, -0x1.6428b3546ce13p-55 },
    { 0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55 },
    { 0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58 },
    { 0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55 },
    { 0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58 },
    { 0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55 },
    { 0x1.d653f073e4040p-1, -0x1.76236434bec37p-55 },
    { 0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56 },
    { 0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55 },
    { 0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57 },
    { 0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56 },
    { 0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa880p-57 },
    { 0x1.c1528065b7d50p-1, -0x1.892111312e828p-55 },
    { 0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56 },
    { 0x1.b96eeef58840ep-1, 0x1.45a3cc78fade0p-58 },
    { 0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58 },
    { 0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56 },
    { 0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55 },
    { 0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57 },
    { 0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55 },
    { 0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55 },
    { 0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55 },
    { 0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55 },
    { 0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56 },
    { 0x1.8bb105a5dc900p-1, 0x1.863e03e9474c1p-55 },
    { 0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56 },
    { 0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57 },
    { 0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57 },
    { 0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57 },
    { 0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55 },
    { 0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56 },
    { 0x1.65dc1fdeb8cbap-1, -0x1.97c1b47337c77p-58 },
} };

template <> struct TConstants<double>
{
    static constexpr TDoubleWord HalfPi { 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54 };
    static constexpr TDoubleWord Pi { 2 * HalfPi.Hi, 2 * HalfPi.Lo };
    static constexpr std::array<double, 5> HalfPiParts { 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54,
        -0x1.f1976b7ed8fbcp-110, 0x1.4cf98e804177dp-164, 0x1.31d89cd9128a5p-218 };
    static constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
    static constexpr double SmallestReduced = 0x1p-130;
    static constexpr std::array<TDoubleWord, 6> SineSeries { {
        { -0x1.5555555555555p-3, -0x1.5555555555555p-57 },
        { 0x1.1111111111111p-7, 0x1.1111111111111p-63 },
        { -0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73 },
        { 0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73 },
        { -0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80 },
        { 0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87 },
    } };
    static constexpr std::array<TDoubleWord, 7> CosineSeries { {
        { -0x1.0000000000000p-1, 0x0p+0 },
        { 0x1.5555555555555p-5, 0x1.5555555555555p-59 },
        { -0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65 },
        { 0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76 },
        { -0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76 },
        { 0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83 },
        { -0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92 },
    } };
    // The series' further coefficients, 1/7! on and 1/6! on, as doubles: at most 2^-54 of the
    // result, they need no more than 53 bits (SineCosineReduced).
    static constexpr std::array<double, 3> SineTail { -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800 };
    static constexpr std::array<double, 4> CosineTail { -1.0 / 720, 1.0 / 40320, -1.0 / 3628800,
        1.0 / 479001600 };
    // These are references, so the tables are not copied. The full qualification is needed: inside
    // the struct the bare name would already mean the member being declared, which would then
    // refer to itself.
    static constexpr const TSineTable& SineTable = twolink::doubleword::SineTable;
    static constexpr const TSineTable& CosineTable = twolink::doubleword::CosineTable;
};

namespace {

// One third in two words. A single double would be off by about 2^-54 of its value, and that error
// would pass into the cubic term, which is carried in double words precisely to avoid it.
constexpr TDoubleWord Third { 0x1.5555555555555p-2, 0x1.5555555555555p-56 };

// atan(t) for t = n / m in [0, 1]: atan(c) from the table for the c = i / 128 nearest n.Hi / m.Hi,
// plus atan(d) for d = (t - c) / (1 + t c) = (n - c m) / (m + c n), |d| <= 1/256 (and 2^-50), by its
// series; one quotient in words, not two.
//
// The error, relative to atan(t), with u = 2^-53: c m and c n are within 5u^2 of their sizes. The
// denominator has no cancellation (8u^2); the numerator is within 3u^2 of itself and 5u^2 c m in
// size, the quotient adds 19u^2, so d is within 30u^2 of itself and 5u^2 c of its value. For
// c >= 1/128, atan(c) >= 2 |atan(d)| and atan(t) >= c/3, so that is 30u^2 + 15u^2 of atan(t). In
// atan(d) = d - d^3/3 + d^5 P(d^2) the cubic term is carried in double words (within 16u^2 of it,
// itself at most 2^-17 of d); the tail d^5 P(d^2), at most 2^-34 of d, is summed in doubles to
// within 8u of it, so 2^-84 of d; the series stops before d^13/13, below 2^-99 of d. Adding atan(c)
// (within u^2) keeps that below 2^-84 + 2^-100 of the sum. Each double-word sum adds at most 3u^2.
// Where t is so small that d^3 underflows, what is lost is below 2^-1074, far below 2^-84 of t.
TDoubleWord ArcTangent(TDoubleWord n, TDoubleWord m)
{
    const double scaled = n.Hi / m.Hi * 128;
    int i = static_cast<int>(scaled);
    if (scaled - i >= 0.5)
        ++i;
    TDoubleWord d;
    if (i == 0) {
        d = Divide(n, m);
    } else {
        const double c = i / 128.0;
        d = Divide(Add(n, Negated(Multiply(m, c))), Add(m, Multiply(n, c)));
    }
    const double s = d.Hi * d.Hi;
    const TDoubleWord cube = Multiply(Multiply(d, d), d);
    const double tail = cube.Hi * s * (1.0 / 5 - s * (1.0 / 7 - s * (1.0 / 9 - s * (1.0 / 11))));
    const TDoubleWord series = Add(Add(d, Negated(Multiply(cube, Third))), tail);
    return i == 0 ? series : Add(ArcTangentTable[static_cast<std::size_t>(i)], series);
}

} // namespace

TDoubleWord FromSignificand(bool negative, std::uint64_t significand, int exponent) noexcept
{
    // The top 53 bits and the last 11, each exact as a double (converted as signed numbers, which
    // x86-64 does in one instruction), then renormalised exactly.
    constexpr int lowBits = 11;
    const auto high = static_cast<double>(static_cast<std::int64_t>(significand >> lowBits));
    const auto low = static_cast<double>(static_cast<std::int64_t>(significand & ((1u << lowBits) - 1)));
    const TDoubleWord word
        = FastTwoSum(high * floatbits::PowerOfTwo(exponent + lowBits), low * floatbits::PowerOfTwo(exponent));
    return negative ? Negated(word) : word;
}

std::optional<TBits64> RoundedTo64Bits(double hi, double lo, double doubt) noexcept
{
    if (!std::isnormal(hi) || !std::isfinite(lo))
        return std::nullopt;
    const bool negative = hi < 0;
    if (negative) {
        hi = -hi;
        lo = -lo;
    }
    int exponent = floatbits::Exponent(hi); // hi is in [2^exponent, 2^(exponent + 1))
    if (exponent < -960 || exponent > 63)
        return std::nullopt;
    // Scaled up by the same power of two, both exactly: hi to a whole number in [2^63, 2^64) and a
    // multiple of 2^11 (its bits), lo to at most 2^10 either way.
    const std::uint64_t leading = floatbits::Significand(hi) << 11;
    const double rest = lo * floatbits::PowerOfTwo(63 - exponent);
    if (!(std::fabs(rest) <= 1024))
        return std::nullopt;
    double whole = static_cast<double>(static_cast<long long>(rest)); // towards zero, then down
    if (whole > rest)
        whole -= 1;
    // Exact, in [0, 1), except that a rest just below zero, smaller than 2^-53, rounds it to 1: the
    // value then lies that hair below the whole number above, which is what it rounds to.
    double fraction = rest - whole;
    if (fraction == 1) {
        whole += 1;
        fraction = 0;
    }
    std::uint64_t significand = leading + static_cast<std::uint64_t>(static_cast<std::int64_t>(whole));
    constexpr std::uint64_t top = std::uint64_t(1) << 63;
    if (significand < top) {
        // hi was a power of two and lo negative: the value lies in the binade below.
        const double twice = 2 * fraction;
        const double bit = twice >= 1 ? 1 : 0;
        significand = 2 * significand + static_cast<std::uint64_t>(bit);
        fraction = twice - bit;
        --exponent;
    }
    if (std::fabs(fraction - 0.5) < doubt)
        return std::nullopt;
    if (fraction > 0.5 && ++significand == 0) {
        significand = top;
        ++exponent;
    }
    return TBits64 { negative, significand, exponent - 63 };
}

TDoubleWord Atan2(TDoubleWord y, TDoubleWord x) noexcept
{
    return ReflectedAtan2(y, x, [](TDoubleWord n, TDoubleWord m) { return ArcTangent(n, m); });
}

// The result may hold no value, so a caller has to test it before reading the sine or cosine. No
// check of x is made here: when to give none is decided in SineCosine.
std::optional<TSineCosine<double>> SinCos(TDoubleWord x) noexcept
{
    return SineCosine(x);
}

} // namespace twolink::doubleword
